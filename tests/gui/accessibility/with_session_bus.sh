#!/usr/bin/env bash
# Runs a command on a private session bus (dbus-run-session), which starts
# the accessibility bus and its registry when a program first asks for them,
# and the settings service when a screen reader writes its settings, and
# ends them with itself. All of them, and the command, keep their sockets,
# settings and caches in a folder of the command's own, removed afterwards
# (the bus starts its services with its own environment, so that they would
# otherwise write under the home folder).
#
#   with_session_bus.sh COMMAND [ARGUMENT...]
set -euo pipefail

session=$(mktemp -d)
trap 'rm -rf "$session"' EXIT
mkdir -m 700 "$session/runtime"
status=0
HOME=$session XDG_RUNTIME_DIR=$session/runtime XDG_CONFIG_HOME=$session/config XDG_CACHE_HOME=$session/cache \
  XDG_DATA_HOME=$session/data XDG_STATE_HOME=$session/state dbus-run-session -- "$@" || status=$?
exit "$status"
