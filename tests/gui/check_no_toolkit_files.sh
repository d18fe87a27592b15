#!/usr/bin/env bash
# Runs test programs that make windows with the toolkit, each on a private
# Xvfb, with an empty home folder of their own, and fails if that folder or
# the toolkit's system folder (/etc/fltk) changed: the toolkit makes and
# writes its preference files there when a program asks for its options
# before fixing them.
#
#   check_no_toolkit_files.sh PROGRAM...
set -euo pipefail

if (($# == 0)); then
  echo "usage: check_no_toolkit_files.sh PROGRAM..." >&2
  exit 2
fi
here=$(dirname "$(realpath "$0")")
system_folder=/etc/fltk

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Every file and folder under the system folder, with its size and time.
listing() {
  if [[ -e "$system_folder" ]]; then
    find "$system_folder" -printf '%p %s %T@\n' | sort
  fi
}

before=$(listing)
failed=0
for program in "$@"; do
  # The desktop's folders under the home, as they are when left unset.
  if ! (
    unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
    HOME=$home "$here/../../tools/x_drive/with_xvfb.sh" "$program" >"$home.log" 2>&1
  ); then
    echo "$(basename "$program") failed:" >&2
    cat "$home.log" >&2
    failed=1
  fi
  rm -f "$home.log"
done
after=$(listing)

written=$(find "$home" -mindepth 1)
if [[ -n "$written" ]]; then
  echo "written under the empty home folder:" >&2
  echo "$written" >&2
  failed=1
fi
if [[ "$before" != "$after" ]]; then
  echo "$system_folder changed:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  failed=1
fi
exit "$failed"
