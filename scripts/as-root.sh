# shellcheck shell=bash
# Sourced, not run: the one way the project's scripts run a package manager.
#
#   as_root_ready WHAT          status 0 when as_root can work; otherwise says
#                               in one line that WHAT needs root or sudo, and
#                               returns 1
#   as_root COMMAND...          runs the command as root: itself when root,
#                               else through sudo
#   logged STEP COMMAND...      prints STEP as one line and runs the command
#                               with all its output going to the log; when it
#                               fails, says so with the log's path and
#                               returns its status
#
# The log is $PELMOR_PACKAGE_LOG, or build-logs/packages.log in the project.

pelmor_package_log=${PELMOR_PACKAGE_LOG:-$(realpath -m "$(dirname "${BASH_SOURCE[0]}")/../build-logs/packages.log")}

as_root_ready() {
  if [[ $(id -u) -ne 0 ]] && ! command -v sudo >/dev/null; then
    echo "$1 needs root: run this script as root, or install sudo" >&2
    return 1
  fi
}

# sudo clears the environment, so the frontend setting goes on its command line.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive "$@"
  else
    sudo DEBIAN_FRONTEND=noninteractive "$@"
  fi
}

logged() {
  local step=$1 status=0
  shift
  mkdir -p "$(dirname "$pelmor_package_log")"
  echo "$step"
  printf '\n== %s: %s\n' "$(date '+%F %T')" "$*" >>"$pelmor_package_log"
  "$@" >>"$pelmor_package_log" 2>&1 </dev/null || status=$?
  if ((status != 0)); then
    echo "failed (status $status): $*; the whole output is in $pelmor_package_log" >&2
  fi
  return "$status"
}
