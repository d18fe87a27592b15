#!/usr/bin/env bash
# The checks that read the code without running it, each clean or failing:
#   format     every C++ file as .clang-format lays it out (clang-format
#              --dry-run -Werror);
#   tidy       clang-tidy's checks of .clang-tidy over every C++ file that
#              the build compiles, from its compile_commands.json, several
#              files at once;
#   scripts    every shell script of the repository through shellcheck, at
#              severity warning.
#
#   scripts/check-static.sh [BUILD_DIR]     BUILD_DIR: build (the dev preset)
#
# ./test.sh runs it after the dev suite, whose build it reads. The options
# of .clang-format give the same layout with clang-format 14 (Debian 12) and
# 19 (Debian 13); the checks of .clang-tidy hold with clang-tidy 14 and 19.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# > 1)); then
  echo "usage: scripts/check-static.sh [BUILD_DIR]" >&2
  exit 2
fi
build=${1:-build}
failed=()
started=$SECONDS
timed() { echo "check-static.sh: $1 in $((SECONDS - $2)) s"; }
# The project's files, one a line: git's list in a clone; in an unpacked
# source tarball, which has no .git, every file but those of the builds and
# the packages (the folders .gitignore names).
project_files() {
  if [[ -e .git ]]; then
    git ls-files
  else
    find . \( -path './build*' -o -path ./dist -o -path ./fuzz-build -o -name node_modules \) -prune -o -type f -print |
      sed 's|^\./||' | sort
  fi
}

begin=$SECONDS
mapfile -t sources < <(project_files | grep -E '\.(cpp|h)$')
for file in "${sources[@]}"; do
  clang-format --dry-run -Werror "$file" || failed+=("format: $file")
done
timed "format, ${#sources[@]} C++ files laid out as .clang-format says" "$begin"

begin=$SECONDS
if [[ ! -f "$build/compile_commands.json" ]]; then
  failed+=("tidy: no $build/compile_commands.json (configure the dev preset first)")
else
  # The project's own files; the build's generated ones (the icons) are not read.
  log=$(mktemp)
  if run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$PWD/(app|bench|simulation|tests|tools|window)/" >"$log" 2>&1; then
    timed "tidy, $(jq -r '.[].file' "$build/compile_commands.json" |
      grep -cE "^$PWD/(app|bench|simulation|tests|tools|window)/") files clean" "$begin"
  else
    grep -E -A6 '(warning|error): ' "$log" >&2 || cat "$log" >&2
    failed+=("tidy: see above")
  fi
  rm -f "$log"
fi

begin=$SECONDS
# The scripts by name and, of the files without an ending, those that start
# with a shell's #! line (.ci/run).
mapfile -t scripts < <(
  project_files | grep -E '\.sh(\.in)?$'
  project_files | grep -v '\.[A-Za-z0-9]*$' | while IFS= read -r file; do
    head -n1 "$file" | grep -qE '^#!.*[/ ](ba)?sh$' && echo "$file"
  done
)
if shellcheck -S warning "${scripts[@]}"; then
  timed "shellcheck, ${#scripts[@]} scripts clean" "$begin"
else
  failed+=("shellcheck: see above")
fi

if ((${#failed[@]} > 0)); then
  printf 'check-static.sh: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "check-static.sh: every check clean in $((SECONDS - started)) s"
