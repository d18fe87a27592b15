#!/usr/bin/env bash
# Checks that every package scripts/install-dependencies.sh can ask for, in
# every group, is in a release's package index, so that a release which drops
# or renames a package (a versioned name such as libclang-rt-14-dev) fails
# here rather than on a fresh machine of that release. It reads indexes only
# and never reaches the network.
#
#   check_package_names.sh SOURCE_DIR [INDEX...]
#
# An INDEX is a Packages file of apt's lists, compressed or not (apt-helper
# reads it). Without any, the indexes of this machine's own release are read:
# /var/lib/apt/lists/*_binary-ARCH_Packages*, ARCH this machine's. To check
# another release, hand over its lists, e.g. those of a chroot:
#
#   check_package_names.sh . /srv/trixie/var/lib/apt/lists/*_binary-amd64_Packages*
#
# A name counts when the indexes hold a package of that name, or when exactly
# one package provides it (apt-get installs that one; with several it stops
# and asks). Exit status: 0 all found; 1 a name missing, each named with its
# group; 77 no index to read (apt-get update never ran), which CTest reports as
# skipped.
set -euo pipefail

if (($# < 1)); then
  echo "usage: check_package_names.sh SOURCE_DIR [INDEX...]" >&2
  exit 2
fi
install=$(realpath "$1")/scripts/install-dependencies.sh
shift
if (($# == 0)); then
  shopt -s nullglob
  set -- /var/lib/apt/lists/*_binary-"$(dpkg --print-architecture)"_Packages*
  shopt -u nullglob
  if (($# == 0)); then
    echo "check_package_names: no package index in /var/lib/apt/lists (run apt-get update once)"
    exit 77
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each group's names, as "group<TAB>name".
for group in $("$install" --groups); do
  "$install" --list "$group" | sed "s/^/$group\t/"
done >"$work/asked"

# The indexes' packages and what each provides, as "name<TAB>package".
/usr/lib/apt/apt-helper cat-file "$@" | awk -v OFS='\t' '
  /^Package:/ { package = $2; print package, package; next }
  /^Provides:/ {
    sub(/^Provides:[ \t]*/, "")
    n = split($0, names, /,/)
    for (i = 1; i <= n; i++) {
      name = names[i]; sub(/\(.*\)/, "", name); gsub(/[ \t]/, "", name)
      if (name != "") print name, package
    }
  }' | sort -u >"$work/offered"

awk -F'\t' '
  FILENAME == ARGV[1] { if ($1 == $2) real[$1] = 1; else providers[$1] = providers[$1] " " $2; next }
  {
    # A package of another architecture (NAME:ARCH, multiarch) is looked up
    # by its name in the index of this machine'"'"'s: the libraries the
    # project names are built for every architecture of the release.
    group = $1; name = $2; sub(/:[a-z0-9]+$/, "", name)
    if (name in real) next
    n = split(providers[name], list, " ")
    if (n == 1) next
    if (n == 0) print "FAIL: group " group " asks for " name ", which the index has no package of"
    else print "FAIL: group " group " asks for " name ", a name that" providers[name] " all provide: apt-get would stop and ask which"
  }' "$work/offered" "$work/asked" >"$work/failures"

asked=$(wc -l <"$work/asked")
if [[ -s "$work/failures" ]]; then
  cat "$work/failures"
  echo "check_package_names: $(wc -l <"$work/failures") of the $asked names asked for are not in the index ($# file(s))"
  exit 1
fi
echo "check_package_names: the $asked names asked for are all in the index ($# file(s))"
