#!/usr/bin/env bash
# Runs a command on a private session bus (dbus-run-session), which starts
# the accessibility bus and its registry when a program first asks for them
# and ends them with itself. Their sockets go into a runtime folder of the
# command's own, removed afterwards (without one they would go under the
# home folder's cache).
#
#   with_session_bus.sh COMMAND [ARGUMENT...]
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
status=0
XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@" || status=$?
exit "$status"
