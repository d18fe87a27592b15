#!/usr/bin/env bash
# Checks that scripts/install-dependencies.sh names every Debian package that
# a build of this project and the project's scripts use, so that a fresh
# machine gets all of them (a package that a machine happened to have, like
# libpng-dev once, is what this catches).
#
#   check_dependencies.sh SOURCE_DIR BUILD_DIR      (run after a build)
#
# What counts as used:
#   - the programs and package-config folders the build's CMakeCache.txt
#     records (compiler, archiver, make, cmake, pkg-config, FLTK_DIR, ...);
#   - every library on the link lines of the build's targets;
#   - every header the compiler read, from its dependency files (so the
#     headers found through find_path and find_package, and what they
#     include). Library files and include folders that the cache records but
#     the build never links or reads from (FindX11 records every X extension
#     it sees) are optional finds and are not held against the list;
#   - every program that a shell script of the project runs by name (parsed
#     with shfmt, not grepped), except sudo, which the install script uses
#     only when it exists and it is not root.
# Each path belongs to the package that ships it under that name, asked with
# dpkg -S; /usr/bin and /bin (likewise lib, sbin) are one folder on merged-usr
# machines, so both spellings are tried. Only a name that no package ships
# (an alternatives link such as /usr/bin/c++) is followed to its real file. A
# folder that several packages share tells nothing and is skipped.
#
# The rule: a package is accounted for when it is
#   - in one of install-dependencies.sh's lists, or
#   - Essential or of priority "required" (every Debian system has it), or
#   - a direct Depends or Pre-Depends of a listed package (libxext-dev of
#     libxtst-dev): apt installs it with that package whatever else changes, or
#   - anything, at any depth, that a listed compiler package (g++, clang,
#     g++-mingw-w64-*, g++-aarch64-linux-gnu) depends on: a compiler comes
#     with its C and C++ libraries, headers and binutils (libc6-dev,
#     libstdc++-12-dev, ...).
# Anything else, a library that some listed package happens to pull in two
# steps away included, must be listed by name.
set -euo pipefail

if (($# != 2)); then
  echo "usage: check_dependencies.sh SOURCE_DIR BUILD_DIR" >&2
  exit 2
fi
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
cache=$build_dir/CMakeCache.txt
if [[ ! -f "$cache" ]]; then
  echo "check_dependencies: no CMakeCache.txt in $build_dir" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the project lists.
"$source_dir/scripts/install-dependencies.sh" --list | sort -u >"$work/listed"

# Every item is a line "PATH<TAB>where it comes from<TAB>file or dir".
: >"$work/items"
: >"$work/failures"
add_item() {
  printf '%s\t%s\t%s\n' "$1" "$2" "${3:-file}" >>"$work/items"
}

# 1. The cache: programs and config folders, not libraries nor include folders.
while IFS= read -r line; do
  [[ "$line" =~ ^([A-Za-z0-9_.+-]+):[A-Z]+=(.*)$ ]] || continue
  name=${BASH_REMATCH[1]}
  value=${BASH_REMATCH[2]}
  case "$name" in
    CMAKE_CACHEFILE_DIR | CMAKE_HOME_DIRECTORY | *_BINARY_DIR | *_SOURCE_DIR) continue ;;
    *INCLUDE*) continue ;;
    *INSTALL*) continue ;; # where the project installs, not what it uses
  esac
  IFS=';' read -ra values <<<"$value"
  for path in "${values[@]}"; do
    [[ "$path" == /* && -e "$path" ]] || continue
    [[ "$path" =~ \.(a|so)(\.[0-9.]+)?$ ]] && continue
    if [[ -d "$path" ]]; then add_item "$path" "CMakeCache.txt $name" dir; else add_item "$path" "CMakeCache.txt $name"; fi
  done
done <"$cache"

# 2. Libraries on the link lines and 3. headers the compiler read.
if [[ ! -f "$build_dir/Makefile" ]]; then
  echo "check_dependencies: $build_dir is not a Unix Makefiles build, whose link.txt and .o.d files this reads" >&2
  exit 1
fi
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
# A toolchain file's compiler is not in the cache; CMake records it beside
# the compiler's other facts.
if [[ -z "$compiler" ]]; then
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build_dir"/CMakeFiles/*/CMakeCXXCompiler.cmake | head -n1)
fi
find "$build_dir" -name link.txt -path '*/CMakeFiles/*' -exec cat {} + | tr ' ' '\n' |
  grep -E '^(/.*\.(a|so)(\.[0-9.]+)?|-l.+)$' | sort -u >"$work/link_words" || true
while IFS= read -r word; do
  if [[ "$word" =~ ^-l(.+)$ ]]; then # as the compiler's linker finds it
    for file in "lib${BASH_REMATCH[1]}.so" "lib${BASH_REMATCH[1]}.a"; do
      found=$("$compiler" -print-file-name="$file")
      [[ "$found" == /* ]] && break
    done
    if [[ "$found" != /* ]]; then
      echo "FAIL: the build links $word, which the compiler does not find" >>"$work/failures"
      continue
    fi
    word=$(realpath -s -m "$found")
  fi
  add_item "$word" "link line"
done <"$work/link_words"
find "$build_dir" \( -name '*.o.d' -o -name '*.obj.d' \) -path '*/CMakeFiles/*' -exec cat {} + |
  tr ' \\' '\n\n' | grep '^/' | grep -v ':$' | sort -u >"$work/headers" || true
if [[ ! -s "$work/headers" ]]; then
  echo "check_dependencies: no compiler dependency files in $build_dir: build it first" >&2
  exit 1
fi
tr '\n' '\0' <"$work/headers" | xargs -0 realpath -s -m -- |
  sed 's/$/\theader read by the compiler\tfile/' >>"$work/items"

# 4. Programs the project's shell scripts run.
optional_programs=" sudo "
mapfile -t scripts < <(find "$source_dir" \( -name .git -o -path "$source_dir/build*" \) -prune -o \
  -type f \( -name '*.sh' -o -path "$source_dir/.ci/*" \) -print | sort)
builtins=" $(compgen -b | tr '\n' ' ') $(compgen -k | tr '\n' ' ') "
# The functions of every script count as the project's own commands in all of
# them, since a script may source another's (scripts/as-root.sh).
mkdir "$work/words"
for script in "${scripts[@]}"; do
  relative=${script#"$source_dir"/}
  if ! tree=$(shfmt --to-json <"$script"); then
    echo "FAIL: shfmt cannot parse $relative" >>"$work/failures"
    continue
  fi
  jq -r -f "$here/script_commands.jq" <<<"$tree" >"$work/words/${relative//\//%}"
done
functions=" $(cat "$work/words/"* | sed -n 's/^function //p' | sort -u | tr '\n' ' ') "
for script in "${scripts[@]}"; do
  relative=${script#"$source_dir"/}
  [[ -f "$work/words/${relative//\//%}" ]] || continue
  words=$(<"$work/words/${relative//\//%}")
  while IFS= read -r program; do
    [[ "$builtins$functions$optional_programs" == *" $program "* ]] && continue
    [[ "$program" == */* && "$program" != /* ]] && continue # the project's own files
    if path=$(command -v "$program"); then
      add_item "$path" "run by $relative"
    else
      echo "FAIL: $relative runs $program, which is not installed (list its package and install it)" >>"$work/failures"
    fi
  done < <(sed -n 's/^command //p' <<<"$words" | sort -u)
done

# Which package ships each path: the name itself, else (for names no package
# ships) its real file; each in both merged-usr spellings.
awk -F'\t' -v OFS='\t' -v source="$source_dir" -v build="$build_dir" '
  { inside = 0
    for (i = 0; i < 2; i++) {
      top = i ? build : source
      if ($1 == top || substr($1, 1, length(top) + 1) == top "/") inside = 1
    }
    if (!inside && !seen[$1]++) print }' "$work/items" >"$work/used"
cut -f1 "$work/used" | tr '\n' '\0' | xargs -0 realpath -m -- | paste "$work/used" - >"$work/resolved"
spellings='
  function other(p) {
    if (p ~ /^\/usr\/(bin|sbin|lib[^\/]*)\//) return substr(p, 5)
    if (p ~ /^\/(bin|sbin|lib[^\/]*)\//) return "/usr" p
    return ""
  }'
awk -F'\t' "$spellings"'
  { print $1; print other($1); print $4; print other($4) }' "$work/resolved" | grep . | sort -u |
  tr '\n' '\0' | xargs -0 dpkg-query -S 2>/dev/null | grep -v '^diversion ' | sed 's/: \//\t\//' >"$work/owners" || true

# The packages the rule accounts for.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
  awk -F'\t' '$1 ~ /^ii/' >"$work/installed"
awk -F'\t' '
  function names(field, out,   parts, n, i, name) {
    n = split(field, parts, /[,|]/)
    for (i = 1; i <= n; i++) {
      name = parts[i]
      sub(/\(.*\)/, "", name); gsub(/[ \t]/, "", name); sub(/:.*/, "", name)
      if (name != "") out[name] = 1
    }
  }
  FILENAME == ARGV[1] { listed[$1] = 1; next }
  {
    package = $2
    installed[package] = 1
    if ($3 == "yes" || $4 == "required") allowed[package] = 1
    delete provided; names($5, provided)
    for (v in provided) providers[v] = providers[v] " " package
    depends[package] = $6
  }
  function expand(name, out,   list, n, i) { # a name and the packages that provide it
    out[name] = 1
    n = split(providers[name], list, " ")
    for (i = 1; i <= n; i++) out[list[i]] = 1
  }
  END {
    for (p in listed) {
      allowed[p] = 1
      delete direct; names(depends[p], direct)
      for (d in direct) { delete e; expand(d, e); for (x in e) allowed[x] = 1 }
      if (p ~ /^(g\+\+|clang|g\+\+-mingw-w64-.*|g\+\+-aarch64-linux-gnu)$/ && (p in installed)) queue[p] = 1
    }
    do { # everything a compiler package depends on, at any depth
      grown = 0
      for (p in queue) {
        if (p in done) continue
        done[p] = 1; allowed[p] = 1
        delete direct; names(depends[p], direct)
        for (d in direct) { delete e; expand(d, e); for (x in e) if (!(x in queue)) { queue[x] = 1; grown = 1 } }
      }
    } while (grown)
    for (p in allowed) print p
  }' "$work/listed" "$work/installed" | sort -u >"$work/allowed"

# Check every path used.
awk -F'\t' -v failures="$work/failures" "$spellings"'
  FILENAME == ARGV[1] { allowed[$1] = 1; next }
  FILENAME == ARGV[2] { owners[$2] = $1; next }
  {
    path = $1; source = $2; kind = $3; real = $4; found = ""
    split(path "\t" other(path) "\t" real "\t" other(real), spelling, "\t")
    for (i = 1; i <= 4 && found == ""; i++)
      if (spelling[i] != "" && (spelling[i] in owners)) found = owners[spelling[i]]
    if (found == "") { print "FAIL: " path " (" source ") belongs to no Debian package" >> failures; next }
    n = split(found, package, /, */)
    if (n > 1 && kind == "dir") next # a folder that several packages share
    for (i = 1; i <= n; i++) {
      sub(/:.*/, "", package[i])
      if (!(package[i] in allowed)) print package[i] "\t" path " (" source ")"
    }
  }' "$work/allowed" "$work/owners" "$work/resolved" | sort -u >"$work/unlisted"
if [[ -s "$work/unlisted" ]]; then
  awk -F'\t' '
    function report() {
      printf "FAIL: %s is not in install-dependencies.sh'\''s lists, yet the project uses it: %s", last, first
      if (more > 0) printf " and %d more", more
      printf "\n"
    }
    $1 != last { if (last != "") report(); last = $1; first = $2; more = 0; next }
    { more++ }
    END { report() }' "$work/unlisted" >>"$work/failures"
fi

checked=$(wc -l <"$work/used")
if [[ -s "$work/failures" ]]; then
  cat "$work/failures"
  echo "check_dependencies: $(wc -l <"$work/failures") problem(s) among $checked paths used"
  exit 1
fi
echo "check_dependencies: the $checked paths used all come from listed or accounted-for packages"
