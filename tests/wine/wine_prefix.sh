#!/usr/bin/env bash
# Wine prefixes for the tests, and the environment every Wine process of the
# tests runs in.
#
#   wine_prefix.sh ensure DIR         makes DIR's prefix unless it is there
#   wine_prefix.sh clone FROM TO      gives TO a prefix of its own, as FROM's
#   wine_prefix.sh run DIR COMMAND... runs COMMAND in DIR's prefix
#   wine_prefix.sh dpi DIR DPI        sets the density of DIR's prefix (no
#                                     Wine process of it may be running)
#   wine_prefix.sh session DIR COMMAND...
#                                     the same, then ends every Wine process
#                                     of that prefix, while the display that
#                                     they may hold is still there
#
# A prefix is made once per build folder (7-14 s) and cloned for each test
# that needs one of its own: hard links (cp -al) take a twentieth of a
# second, and only the registry files, which Wine rewrites in place, are
# copied for real. Nothing is written under the caller's home: Wine, and the
# libraries it loads, get a home of their own beside the prefix.
set -euo pipefail

export WINEARCH=win64
export WINEDEBUG=-all
# No .NET or HTML engine to install, and no menu entries for the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

here=$(dirname "$(realpath "$0")")

# The name Wine gives a file of this machine: its Z: drive is the root.
winepath_of() {
  printf 'Z:%s' "${1//\//\\}"
}

use_prefix() {
  export WINEPREFIX="$1/prefix"
  export HOME="$1/home"
  export XDG_CACHE_HOME="$1/home/.cache"
  export XDG_CONFIG_HOME="$1/home/.config"
  export XDG_DATA_HOME="$1/home/.local/share"
}

# Once, whoever else asks at the same time; leaves no Wine process behind.
ensure_prefix() {
  local dir
  dir=$(realpath -m "$1")
  mkdir -p "$dir"
  (
    flock 9
    [[ -f "$dir/prefix/.made" ]] && exit 0
    # ${dir:?}: never /prefix and /home, were dir ever empty.
    rm -rf "${dir:?}/prefix" "${dir:?}/home"
    mkdir -p "$dir/home/.config/fontconfig"
    cp "$here/fonts.conf" "$dir/home/.config/fontconfig/fonts.conf"
    use_prefix "$dir"
    # Making a prefix needs no display; keep wineboot off any.
    DISPLAY='' wineboot -i >/dev/null 2>&1
    DISPLAY='' wine reg import "$(winepath_of "$here/test_display.reg")" >/dev/null 2>&1
    wineserver -w
    touch "$dir/prefix/.made"
  ) 9>"$dir/.lock"
}

clone_prefix() {
  local from to registry
  from=$(realpath -m "$1")
  to=$(realpath -m "$2")
  mkdir -p "$to"
  # Hard links need one file system; across two (a /tmp of its own), a copy.
  if [[ $(stat -c %d "$from") == $(stat -c %d "$to") ]]; then
    cp -al "$from/prefix" "$to/prefix"
  else
    cp -a "$from/prefix" "$to/prefix"
  fi
  cp -a "$from/home" "$to/home"
  for registry in "$to"/prefix/*.reg; do
    cp --remove-destination "$from/prefix/$(basename "$registry")" "$registry"
  done
}

# The density the prefix's desktop reports, as the Display settings set it:
# LogPixels in the user's desktop settings, and the same in the older places
# Wine also reads. Written straight into the registry files, which Wine reads
# when its server starts.
set_dpi() {
  local prefix hex
  prefix="$(realpath -m "$1")/prefix"
  hex=$(printf '%08x' "$2")
  sed -i -e "s/^\"LogPixels\"=dword:.*/\"LogPixels\"=dword:$hex/" "$prefix/user.reg" "$prefix/system.reg"
  grep -q '^\[Control Panel\\\\Desktop\] ' "$prefix/user.reg"
  sed -i -e "/^\[Control Panel\\\\\\\\Desktop\] /{n;a \"LogPixels\"=dword:$hex
}" "$prefix/user.reg"
  [[ $(grep -c "^\"LogPixels\"=dword:$hex" "$prefix/user.reg") == 2 ]]
}

case "${1:-}" in
  ensure) ensure_prefix "$2" ;;
  clone) clone_prefix "$2" "$3" ;;
  dpi) set_dpi "$2" "$3" ;;
  run)
    dir=$(realpath -m "$2")
    shift 2
    use_prefix "$dir"
    exec "$@"
    ;;
  session)
    dir=$(realpath -m "$2")
    shift 2
    use_prefix "$dir"
    status=0
    "$@" || status=$?
    wineserver -k 2>/dev/null || true
    wineserver -w
    exit "$status"
    ;;
  *)
    echo "usage: wine_prefix.sh ensure DIR | clone FROM TO | dpi DIR DPI | run DIR COMMAND... | session DIR COMMAND..." >&2
    exit 2
    ;;
esac
