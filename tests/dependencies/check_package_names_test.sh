#!/usr/bin/env bash
# Checks check_package_names.sh itself on indexes made here from the install
# script's own lists: complete, one name left out, one name only provided (by
# one package, by two), and compressed as apt keeps its lists.
#
#   check_package_names_test.sh SOURCE_DIR
set -euo pipefail

if (($# != 1)); then
  echo "usage: check_package_names_test.sh SOURCE_DIR" >&2
  exit 2
fi
source_dir=$(realpath "$1")
check=$(dirname "$(realpath "$0")")/check_package_names.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mapfile -t names < <("$source_dir/scripts/install-dependencies.sh" --list | sort -u)
# The test group's compiler runtime stands for any name: the one a release renamed.
target=$("$source_dir/scripts/install-dependencies.sh" --list test | grep clang-rt)
group='test'

# An index of every name but the target, then what each case adds for it.
for name in "${names[@]}"; do
  [[ "$name" == "$target" ]] || printf 'Package: %s\nArchitecture: amd64\n\n' "$name"
done >"$work/others"
index() { # CASE: what the index holds for the target
  cat "$work/others"
  case "$1" in
    complete) printf 'Package: %s\nVersion: 1\n\n' "$target" ;;
    missing) printf 'Package: %s-99\nVersion: 1\n\n' "$target" ;;
    one-provider) printf 'Package: %s-99\nProvides: other (= 1), %s (= 1)\n\n' "$target" "$target" ;;
    two-providers) printf 'Package: a-%s\nProvides: %s\n\nPackage: b-%s\nProvides: %s\n\n' "$target" "$target" "$target" "$target" ;;
  esac
}

# case  expected status  text the output must hold
cases=(
  "complete 0 all in the index"
  "missing 1 FAIL: group $group asks for $target, which the index has no package of"
  "one-provider 0 all in the index"
  "two-providers 1 FAIL: group $group asks for $target, a name that a-$target b-$target all provide"
)
for row in "${cases[@]}"; do
  read -r name expected text <<<"$row"
  index "$name" >"$work/Packages"
  status=0
  output=$("$check" "$source_dir" "$work/Packages" 2>&1) || status=$?
  if [[ "$status" != "$expected" || "$output" != *"$text"* ]]; then
    echo "FAIL: $name: status $status (expected $expected), output:"
    echo "$output"
    failures=$((failures + 1))
  fi
done

# apt's lists as they are kept: compressed (lz4 on Debian 12 and 13) or not.
index complete | gzip >"$work/Packages.gz"
status=0
output=$("$check" "$source_dir" "$work/Packages.gz" 2>&1) || status=$?
if [[ "$status" != 0 ]]; then
  echo "FAIL: a compressed index: status $status (expected 0), output:"
  echo "$output"
  failures=$((failures + 1))
fi

((failures == 0)) || exit 1
echo "check_package_names_test: ${#cases[@]} cases and a compressed index as expected"
