#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix of this build folder
# (made on first use), and passes its exit status through.
#
#   run_in_wine.sh WINE_DIR PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
wine_dir=$1
shift
"$here/wine_prefix.sh" ensure "$wine_dir"
# A server that outlives each program by a while: starting one costs more
# than most tests take. (It says so and stays out when one is running.)
"$here/wine_prefix.sh" run "$wine_dir" wineserver -p30 2>/dev/null || true
# The 64-bit loader; Debian puts no wine64 on the PATH.
exec "$here/wine_prefix.sh" run "$wine_dir" /usr/lib/wine/wine64 "$@"
