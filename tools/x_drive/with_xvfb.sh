#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, stopped afterwards.
#
#   with_xvfb.sh [--screen WIDTHxHEIGHTxDEPTH]... [--default-screen N]
#                [--window-manager openbox|fluxbox] COMMAND [ARGUMENT...]
#
# Each --screen adds an X screen (screen 0 first); without one, a single
# 1280x1024 screen of depth 24. The command runs on screen 0 unless another
# is named. With --window-manager, that window manager runs on the display,
# with a home folder of its own (it may write its settings there), and the
# command starts once the window manager makes a newly shown window active.
set -euo pipefail

screens=()
default_screen=0
window_manager=
while [[ "${1:-}" == --screen || "${1:-}" == --default-screen || "${1:-}" == --window-manager ]]; do
  case "$1" in
    --screen) screens+=(-screen "${#screens[@]}" "$2") ;;
    --default-screen) default_screen=$2 ;;
    --window-manager) window_manager=$2 ;;
  esac
  shift 2
done
case "$window_manager" in
  "" | openbox | fluxbox) ;;
  *)
    echo "with_xvfb.sh: unknown window manager '$window_manager' (openbox, fluxbox)" >&2
    exit 2
    ;;
esac
# (-screen N GEOMETRY takes three words; renumber them 0, 1, ...)
if ((${#screens[@]} == 0)); then
  screens=(-screen 0 1280x1024x24)
else
  numbered=()
  for ((i = 0; i < ${#screens[@]}; i += 3)); do numbered+=(-screen "$((i / 3))" "${screens[i + 2]}"); done
  screens=("${numbered[@]}")
fi

number_file=$(mktemp)
# -r: no key repeats by itself. A test's key is pressed and released by two
# requests, and on a loaded machine the release may come a second later: with
# auto-repeat on, the server would type the key twenty times meanwhile.
Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset -r 3>"$number_file" 2>/dev/null &
xvfb_pid=$!
window_manager_pid=
window_manager_home=
# Asks a process to end, and ends it if it has not within a few seconds
# (a window manager asked while it is still starting may not listen).
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  if [[ -n "$window_manager_pid" ]]; then stop "$window_manager_pid"; fi
  stop "$xvfb_pid"
  rm -f "$number_file"
  if [[ -n "$window_manager_home" ]]; then rm -rf "$window_manager_home"; fi
}
trap cleanup EXIT

for _ in $(seq 1 200); do
  [[ -s "$number_file" ]] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -s "$number_file" ]]; then
  echo "Xvfb gave no display number" >&2
  exit 1
fi

DISPLAY=":$(head -n1 "$number_file").$default_screen"
export DISPLAY

# An EWMH window manager announces itself by naming a window of its own in
# the root window's _NET_SUPPORTING_WM_CHECK, early in its start; windows
# mapped while it is still starting are managed but not made active (openbox
# and fluxbox both), so that a test's window would never get the focus. It is
# ready once it makes a newly mapped window active: a probe window is shown,
# and shown again while the window manager does not name it in
# _NET_ACTIVE_WINDOW within two seconds, then closed.
managing() {
  local said
  said=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [[ "$said" == *"window id #"* ]]
}
active_window() {
  xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}
probe_window() {
  xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "pelmor-window-manager-probe".*/\1/p' | head -n1
}
# Shows one probe; whether the window manager made it active in two seconds.
probe_activated() {
  xmessage -title pelmor-window-manager-probe -geometry +10+10 ready >/dev/null 2>&1 &
  local probe_pid=$! probe='' activated=no
  for _ in $(seq 1 40); do
    [[ -n "$probe" ]] || probe=$(probe_window)
    if [[ -n "$probe" ]] && (($(active_window || true) + 0 == probe)); then
      activated=yes
      break
    fi
    sleep 0.05
  done
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  [[ "$activated" == yes ]]
}
activates_new_windows() {
  for _ in $(seq 1 10); do
    probe_activated && return 0
  done
  return 1
}
if [[ -n "$window_manager" ]]; then
  window_manager_home=$(mktemp -d)
  HOME=$window_manager_home XDG_CONFIG_HOME='' XDG_CACHE_HOME='' XDG_DATA_HOME='' XDG_STATE_HOME='' \
    "$window_manager" >"$window_manager_home/log" 2>&1 &
  window_manager_pid=$!
  for _ in $(seq 1 400); do
    managing && break
    if ! kill -0 "$window_manager_pid" 2>/dev/null; then
      echo "$window_manager did not start:" >&2
      cat "$window_manager_home/log" >&2
      exit 1
    fi
    sleep 0.05
  done
  if ! managing; then
    echo "$window_manager did not take the screen" >&2
    exit 1
  fi
  if ! activates_new_windows; then
    echo "$window_manager never made a new window active" >&2
    exit 1
  fi
fi

"$@"
