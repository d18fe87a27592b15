#!/usr/bin/env bash
# Checks that Pelmor's packages are reproducible: each is built a second time
# from the source tarball, unpacked into another folder (so with other paths
# and without .git), later, in another time zone, under another umask and
# locale, and compared with the first byte for byte. A package that differs
# gets diffoscope's report, and the check fails.
#
#   scripts/check-reproducible.sh               builds every package twice
#   scripts/check-reproducible.sh PACKAGE...    the packages given (of dist/,
#                                               just built by package.sh) are
#                                               the first build
#
# Either way the source tarball is made (scripts/package.sh source) and is
# one of the packages compared: the unpacked tree makes its own again. The
# second build's kinds run side by side, each in a build of its own.
#
# The MSI is the one package that cannot be the same bytes: wixl writes the
# clock's time, as Created and Last saved, into its summary information and
# has no way to be given another. It is compared as everything else in it:
# every table, every stream and the rest of the summary information.
#
# In a clone with changes not yet committed, the tarball is made of the
# working tree's tracked files (git stash create), so that both builds are of
# the same source.
set -euo pipefail
cd "$(dirname "$0")/.."
machine=$(dpkg --print-architecture)

# The kind of build (scripts/package.sh's argument) that makes a package.
kind_of() {
  case "$(basename "$1")" in
    pelmor_*_"$machine".deb) echo deb ;;
    pelmor_*_arm64.deb) echo deb-arm64 ;;
    pelmor-*-win64-setup.exe | pelmor.exe) echo windows ;;
    pelmor-*-x64.msi) echo msi ;;
    pelmor-*-web.zip) echo web ;;
    pelmor-*.tar.gz) echo source ;;
    *)
      echo "check-reproducible: no build makes $1" >&2
      return 1
      ;;
  esac
}

if [[ -d .git || -f .git ]] && ! git diff --quiet HEAD --; then
  echo "check-reproducible: the working tree has changes not committed; both builds are of its tracked files"
  PELMOR_SOURCE_COMMIT=$(git stash create)
  export PELMOR_SOURCE_COMMIT
fi
tarball=$(scripts/package.sh source | tail -n1)
first=("$tarball")
if (($# > 0)); then
  first+=("$@")
else
  [[ "$machine" == arm64 ]] && everything=(deb windows msi web) || everything=(deb deb-arm64 windows msi web)
  mapfile -t -O1 first < <(scripts/package.sh "${everything[@]}" | grep -v '\.tar\.gz$')
fi
kinds=()
for package in "${first[@]}"; do
  [[ -f "$package" ]] || {
    echo "check-reproducible: no package $package" >&2
    exit 1
  }
  kind=$(kind_of "$package")
  [[ " ${kinds[*]} " == *" $kind "* ]] || kinds+=("$kind")
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  wait
  rm -rf "$work"
}
trap cleanup EXIT

# The second tree: unpacked under a umask that keeps everything private, in
# a folder named unlike the first.
mkdir "$work/elsewhere"
(umask 077 && tar -xzf "$tarball" -C "$work/elsewhere" --no-same-permissions --no-same-owner)
second=$(find "$work/elsewhere" -mindepth 1 -maxdepth 1 -type d)
[[ -f "$second/source-date-epoch" ]] || {
  echo "check-reproducible: $tarball has no source-date-epoch" >&2
  exit 1
}

# Each kind's build, side by side, each with its log. The MSI shares the
# Windows build, so those two are one process; the tarball is quick.
groups=()
for kind in "${kinds[@]}"; do
  case "$kind" in
    msi) [[ " ${kinds[*]} " == *" windows "* ]] || groups+=(msi) ;;
    windows) [[ " ${kinds[*]} " == *" msi "* ]] && groups+=("windows msi") || groups+=(windows) ;;
    *) groups+=("$kind") ;;
  esac
done
started=$SECONDS
for group in "${groups[@]}"; do
  # The time comes from the tarball alone, in a zone 14 hours east of UTC.
  # Each build is a process group of its own, so that an interrupted check
  # ends all of it.
  # shellcheck disable=SC2016,SC2086 # the script is bash's; a group is kinds separated by spaces
  setsid bash -c 'cd "$1" && shift && unset SOURCE_DATE_EPOCH && export TZ=PELMOR-14 LANG=C LC_ALL=C &&
    umask 077 && exec nice scripts/package.sh "$@"' package.sh "$second" $group >"$work/${group// /-}.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "check-reproducible: FAIL: the second build of ${groups[$i]} failed:" >&2
    tail -n 30 "$work/${groups[$i]// /-}.log" >&2
    failed=1
  fi
done
pids=()
((failed == 0)) || exit 1
echo "check-reproducible: built ${kinds[*]} again in $((SECONDS - started)) s in $second"

# The MSI's tables and streams, and its summary information without the two
# times, into a folder.
msi_contents() {
  local package
  package=$(realpath "$1")
  mkdir -p "$2"
  # (msidump writes the binary columns of tables under the current folder.)
  (cd "$2" && msidump -t -s -d . "$package" >/dev/null)
  rm -f "$2/_SummaryInformation.idt" "$2/_Streams/"*SummaryInformation
  msiinfo suminfo "$package" | grep -Ev '^(Created|Last saved): ' >"$2/summary"
}

for package in "${first[@]}"; do
  again=$second/dist/$(basename "$package")
  if [[ ! -f "$again" ]]; then
    echo "check-reproducible: FAIL: the second build made no $(basename "$package")" >&2
    failed=1
  elif cmp -s "$package" "$again"; then
    echo "check-reproducible: $(basename "$package"): the same ($(sha256sum <"$package" | cut -c1-16)...)"
  elif [[ "$(kind_of "$package")" == msi ]] &&
    msi_contents "$package" "$work/msi-first" && msi_contents "$again" "$work/msi-second" &&
    diff -r "$work/msi-first" "$work/msi-second" >/dev/null; then
    echo "check-reproducible: $(basename "$package"): the same but for wixl's Created and Last saved times"
  else
    echo "check-reproducible: FAIL: $(basename "$package") differs between $package and $again:" >&2
    if [[ "$(kind_of "$package")" == msi ]]; then
      diffoscope --max-text-report-size 100000 --exclude-directory-metadata=yes "$work/msi-first" "$work/msi-second" >&2 || true
    else
      diffoscope --max-text-report-size 100000 "$package" "$again" >&2 || true
    fi
    failed=1
  fi
done
((failed == 0)) || exit 1
echo "check-reproducible: every package is the same when built again"
