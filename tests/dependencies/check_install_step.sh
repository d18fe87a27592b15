#!/usr/bin/env bash
# Checks the install step itself, as a fresh machine meets it: for every set of
# groups that the project's scripts (and the README) hand to
# scripts/install-dependencies.sh, the step is run against an empty machine
# (stand-ins for dpkg-query, apt-get and sudo on PATH) and must ask apt-get for
# exactly the packages that --list names for those groups, after one update,
# as root or through sudo, with the package manager's output in the log and
# one line a step on the terminal. A step that fails must say where its log is
# and end with apt-get's status.
#
#   check_install_step.sh SOURCE_DIR
set -euo pipefail

if (($# != 1)); then
  echo "usage: check_install_step.sh SOURCE_DIR" >&2
  exit 2
fi
source_dir=$(realpath "$1")
install=$source_dir/scripts/install-dependencies.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The stand-ins. Nothing is installed; apt-get records its arguments, talks as
# much as the real one, and fails with 100 when APT_FAILS names its verb; sudo
# records that it was used; id answers APPARENT_UID.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
exit 1
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "$*" >>"$CALLS"
i=0
while [ $i -lt 40 ]; do echo "Get:$i http://deb.example/ some noise of the package manager"; i=$((i + 1)); done
for word in "$@"; do [ "$word" = "${APT_FAILS:-none}" ] && exit 100; done
exit 0
EOF
# dpkg knows no foreign architecture; adding one is recorded.
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
[ "$1" = --print-foreign-architectures ] && exit 0
echo "dpkg $*" >>"$CALLS"
exit 0
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
echo "sudo" >>"$CALLS"
exec env "$@"
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
echo "${APPARENT_UID:-0}"
EOF
chmod +x "$work/bin/"*

# Every set of groups the scripts ask for, read from their calls of the
# install script. A call whose groups are not written out cannot be checked
# and fails.
mapfile -t files < <(cd "$source_dir" && find . \( -name .git -o -path './build*' -o -name node_modules -o -path ./tests/dependencies \) -prune -o \
  -type f \( -name '*.sh' -o -name '*.md' -o -path './.ci/*' \) -print | sort)
: >"$work/sets"
for file in "${files[@]}"; do
  while IFS= read -r call; do
    read -ra words <<<"${call#*install-dependencies.sh}"
    groups=()
    for word in "${words[@]}"; do
      group=${word%%[\`\)\;\|\&\"\']*} # a call ends at the end of its quote or command
      [[ "$group" =~ ^[a-z][a-z0-9]*$ ]] && groups+=("$group")
      [[ "$group" == "$word" && "$group" =~ ^[a-z][a-z0-9]*$ ]] || break
    done
    if ((${#groups[@]} == 0)); then
      # Listing, a usage line (GROUP...) or a message naming the script.
      [[ ${#words[@]} -eq 0 || "${words[0]}" =~ ^(--list|[A-Z]) ]] && continue
      fail "${file#./} calls the install script with groups that are not written out: $call"
      continue
    fi
    echo "${groups[*]}" >>"$work/sets"
  done < <(grep -v '^[[:space:]]*#' "$source_dir/$file" | grep -oE 'install-dependencies\.sh( +[^ ]+)*' || true)
done
mapfile -t sets < <(sort -u "$work/sets")
((${#sets[@]} > 0)) || fail "found no call of the install script"

# Runs the step for GROUPS with the given environment; sets status, out, err.
run_step() {
  status=0
  : >"$work/calls"
  rm -f "$work/log"
  env CALLS="$work/calls" PELMOR_PACKAGE_LOG="$work/log" PATH="$work/bin:$PATH" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
}

for set in "${sets[@]}"; do
  read -ra groups <<<"$set"
  expected=$("$install" --list "${groups[@]}" | sort -u | tr '\n' ' ')
  # Packages of another architecture (NAME:ARCH): dpkg is told of each
  # architecture once, before the update, a step of its own.
  mapfile -t foreign < <("$install" --list "${groups[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u)
  root_verbs='' sudo_verbs=''
  for _ in "${foreign[@]}"; do
    root_verbs+="dpkg "
    sudo_verbs+="sudo dpkg "
  done
  root_verbs+="update install "
  sudo_verbs+="sudo update sudo install "
  for uid in 0 1000; do
    run_step APPARENT_UID=$uid "$install" "${groups[@]}"
    who=$([[ $uid == 0 ]] && echo "as root" || echo "as a user with sudo")
    if ((status != 0)); then
      fail "install-dependencies.sh $set ($who) ended with status $status: $(cat "$work/err")"
      continue
    fi
    mapfile -t calls <"$work/calls"
    if [[ $uid == 0 ]]; then
      verbs=$(printf '%s\n' "${calls[@]}" | awk '{print $1}' | tr '\n' ' ')
      [[ "$verbs" == "$root_verbs" ]] || fail "install-dependencies.sh $set ($who): apt-get was called as: $verbs"
    else
      verbs=$(printf '%s\n' "${calls[@]}" | awk '{print $1}' | tr '\n' ' ')
      [[ "$verbs" == "$sudo_verbs" ]] ||
        fail "install-dependencies.sh $set ($who): not every apt-get went through sudo: $verbs"
    fi
    asked=$(grep '^install ' "$work/calls" | tr ' ' '\n' | grep -v -e '^install$' -e '^-' | sort -u | tr '\n' ' ' || true)
    [[ "$asked" == "$expected" ]] ||
      fail "install-dependencies.sh $set ($who) asked apt-get for [$asked] where --list names [$expected]"
    grep -q 'some noise' "$work/log" || fail "install-dependencies.sh $set ($who): the package manager's output is not in the log"
    if grep -q 'some noise' "$work/out" "$work/err"; then
      fail "install-dependencies.sh $set ($who): the package manager's output reached the terminal"
    fi
    for architecture in "${foreign[@]}"; do
      grep -qx "dpkg --add-architecture $architecture" "$work/calls" ||
        fail "install-dependencies.sh $set ($who) did not add the $architecture architecture to dpkg"
    done
    (($(wc -l <"$work/out") == 2 + ${#foreign[@]})) || fail "install-dependencies.sh $set ($who) printed other than one line a step: $(cat "$work/out")"
  done
done

# A step that fails: its status, and where its output is.
run_step APT_FAILS=install "$install" build
((status == 100)) || fail "a failing apt-get install ended the step with status $status, not apt-get's 100"
grep -qF "$work/log" "$work/err" || fail "a failing step did not name its log: $(cat "$work/err")"

if ((failures > 0)); then
  echo "check_install_step: $failures problem(s)"
  exit 1
fi
echo "check_install_step: ${#sets[@]} sets of groups, each installed on an empty machine as root and through sudo: ${sets[*]/%/;}"
