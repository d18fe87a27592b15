#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would on a fresh machine: makes
# a minimal Debian of the given release with mmdebstrap (--variant=minbase,
# the package set of debootstrap's minbase) in a folder, clones this
# repository into it (its HEAD, committed work only; an unpacked source
# tarball is copied as it is), and runs there, as root
# in a chroot with no DISPLAY, ./run.sh (which then records a run as a GIF)
# and then ./test.sh. Each step is timed and the packages it installed are
# counted; a summary is printed last. A developer's tool: ./test.sh does not
# run it (it takes far longer than CI may).
#
#   scripts/fresh-debian.sh [--run-only|--test-only] [--keep] [--arch arm64] [--deb FILE] 12|13 [FOLDER]
#
#   --run-only   stop after ./run.sh (and the package's check)
#   --test-only  leave ./run.sh out and run ./test.sh alone (for an emulated
#                system, where ./run.sh alone takes an hour)
#   --deb FILE   after ./run.sh, check that Debian package in the made system
#                as tests/packaging/check_deb.sh does: lintian and the
#                validators, installed, started, quit and purged (the arm64
#                package that scripts/package.sh deb-arm64 cross-builds here
#                installs only on an arm64 system)
#   --keep       leave the made system in FOLDER (it is removed otherwise)
#   --arch       make a system of another architecture (arm64 on amd64), run
#                through qemu-user-static: see below
#   FOLDER       where the system is made, a folder that does not exist yet;
#                /var/tmp/pelmor-fresh-debian-RELEASE[-ARCH] unless given
#
# The output of every step goes to FOLDER.logs/ (kept), and the summary too.
# The packages come from the mirror and security archive that this machine's
# apt uses (mmdebstrap's own default, deb.debian.org with the release's
# updates and security archive, where it names none); a made system gets its
# release, its updates and its security archive, as an installed one does.
#
# Where this machine's network needs a certificate authority of its own for
# npm, the caller's NODE_EXTRA_CA_CERTS or npm_config_cafile (the first set)
# names it: the file is copied into the made system and handed to both there,
# and the script says so. The project ships none.
#
# Runs as root. The steps run in mmdebstrap's customize hooks, once the
# system is made: mmdebstrap mounts /proc, /sys and /dev (with /dev/pts and
# /dev/shm) in it before and unmounts them after, and keeps services from
# starting there (policy-rc.d), so that nothing the steps install outlives
# them. Its apt settings for the making (no recommends) are set aside while
# the steps run, so that apt behaves as on an installed system. The script
# itself runs in a mount namespace of its own, so that no mount is left
# however it ends; on exit it ends any process still running in the made
# system, and removes the folder only once no mount is left inside it.
#
# A system of another architecture is made by mmdebstrap as well (it runs
# the packages' scripts through qemu-user-static and checks first, with
# arch-test, that the architecture runs here), and every step after it runs
# emulated too, through the kernel's binfmt_misc. The script mounts
# binfmt_misc where it is not, and registers qemu for the architecture under
# a name of its own (pelmor-qemu-aarch64, with the magic and flags of
# Debian's own registration) unless the machine has one already; on exit it
# removes its registration and unmounts what it mounted, leaving the machine
# as it found it. Every step is many times slower emulated than native.
set -uo pipefail

usage() {
  echo "usage: scripts/fresh-debian.sh [--run-only|--test-only] [--keep] [--arch arm64] [--deb FILE] 12|13 [FOLDER]" >&2
  exit 2
}
arguments=("$@") # for the run in a mount namespace of its own
run_only=no
test_only=no
keep=no
deb=
native=$(dpkg --print-architecture)
architecture=$native
while (($# > 0)); do
  case "$1" in
    --run-only) run_only=yes ;;
    --test-only) test_only=yes ;;
    --keep) keep=yes ;;
    --arch)
      (($# > 1)) || usage
      architecture=$2
      shift
      ;;
    --deb)
      (($# > 1)) || usage
      deb=$(realpath "$2")
      [[ -f "$deb" ]] || usage
      shift
      ;;
    -*) usage ;;
    *) break ;;
  esac
  shift
done
# ./test.sh alone runs neither ./run.sh nor what checks the package after it.
[[ "$test_only" == yes && ("$run_only" == yes || -n "$deb") ]] && usage
# qemu's name for an architecture that is not this machine's.
emulated=
case "$architecture" in
  "$native") ;;
  arm64) emulated=aarch64 ;;
  *)
    echo "fresh-debian.sh: a system for $architecture cannot be made here (arm64 or $native)" >&2
    exit 2
    ;;
esac
(($# == 1 || $# == 2)) || usage
release=$1
case "$release" in
  12) codename=bookworm ;;
  13) codename=trixie ;;
  *) usage ;;
esac
default_root=/var/tmp/pelmor-fresh-debian-$release
[[ -z "$emulated" ]] || default_root+=-$architecture
root=$(realpath -m "${2:-$default_root}")
logs=$root.logs
# A clone goes into the made system as committed; an unpacked source
# tarball (no .git, its time in source-date-epoch) as it is.
repository=$(realpath "$(dirname "$0")/..")
[[ -e "$repository/.git" ]] || [[ -f "$repository/source-date-epoch" ]] || {
  echo "fresh-debian.sh: $repository is neither a clone nor an unpacked source tarball" >&2
  exit 1
}

if [[ $(id -u) -ne 0 ]]; then
  echo "fresh-debian.sh makes a system with mmdebstrap and chroots into it: run it as root" >&2
  exit 1
fi
if [[ -z "${PELMOR_FRESH_NAMESPACE:-}" ]]; then
  if [[ -e "$root" ]]; then
    echo "fresh-debian.sh: $root exists already; give a folder that does not" >&2
    exit 1
  fi
  "$repository/scripts/install-dependencies.sh" fresh || exit 1
  exec env PELMOR_FRESH_NAMESPACE=1 unshare --mount --propagation private "$0" "${arguments[@]}"
fi

summary=$logs/summary.txt
say() { echo "$*" | tee -a "$summary"; }
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }
# Ends whatever is left running in the made system.
end_processes_inside() {
  local pid
  for pid in /proc/[0-9]*; do
    [[ "$(readlink "$pid/root" 2>/dev/null)" == "$root" ]] && kill -KILL "${pid#/proc/}" 2>/dev/null
  done
  return 0
}

# Runs a command in the made system as a fresh machine's root: no DISPLAY,
# nothing of the caller's environment but what a certificate authority needs.
ca_environment=()
[[ -f "$root/etc/npm-extra-ca.pem" ]] &&
  ca_environment=(NODE_EXTRA_CA_CERTS=/etc/npm-extra-ca.pem npm_config_cafile=/etc/npm-extra-ca.pem)
inside() {
  chroot "$root" env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "${ca_environment[@]}" "$@"
}
installed_packages() {
  inside dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'
}
# STEP NAME COMMAND...: runs it, its output in NAME's log, and says how it
# went; its status and seconds are left in last_status and last_time.
step() {
  local name=$1 log begin=$SECONDS
  shift
  log=$logs/$(basename "$name" .sh).log
  echo "== $name (output in $log)"
  last_status=0
  "$@" >"$log" 2>&1 </dev/null || last_status=$?
  last_time=$((SECONDS - begin))
  echo "   status $last_status after $last_time s"
  return "$last_status"
}

# The steps, run by mmdebstrap's last customize hook (this script again, with
# PELMOR_FRESH_STEPS set) in the made system, mounted. The hook's own output
# goes to mmdebstrap's log, the steps' lines to the caller's output (fd 3);
# their statuses are left in FOLDER.logs/statuses for the script outside.
if [[ -n "${PELMOR_FRESH_STEPS:-}" ]]; then
  exec 1>&3
  apt_settings=$root/etc/apt/apt.conf.d/00mmdebstrap
  mv "$apt_settings" "$logs/00mmdebstrap" || exit 1
  restore() {
    end_processes_inside
    mv "$logs/00mmdebstrap" "$apt_settings"
  }
  trap restore EXIT
  base_packages=$(installed_packages)
  say "mmdebstrap: $(minutes "$(($(date +%s) - PELMOR_FRESH_STEPS))"), $base_packages packages installed"

  # NAME PACKAGES_BEFORE, after its step.
  report() {
    say "$1: status $last_status, $(minutes "$last_time"), $(($(installed_packages) - $2)) packages installed"
  }
  before=$base_packages
  run_status=0
  deb_status=0
  test_status=0
  if [[ "$test_only" == no ]]; then
    step ./run.sh inside bash -c 'cd /root/pelmor && ./run.sh'
    run_status=$last_status
    report ./run.sh "$before"
    if ((run_status == 0)); then
      gif=$(find "$root/root/pelmor/build-release" -maxdepth 1 -name '*.gif' -print -quit)
      say "the recording: ${gif:-none}${gif:+ ($(stat -c %s "$gif") bytes)}"
    fi
    if [[ -n "$deb" ]]; then
      # Driven by the X driver that ./run.sh built for its recording.
      before=$(installed_packages)
      step tests/packaging/check_deb.sh inside bash -c "cd /root/pelmor && scripts/install-dependencies.sh package &&
        tests/packaging/check_deb.sh /root/$(basename "$deb") build-release/bin/x_drive"
      deb_status=$last_status
      report "the package $(basename "$deb") checked, installed, run and purged" "$before"
      grep '^check_deb\|^lintian' "$logs/check_deb.log" | sed 's/^/  /' | tee -a "$summary"
    fi
  fi
  if [[ "$run_only" == no ]]; then
    before=$(installed_packages)
    step ./test.sh inside bash -c 'cd /root/pelmor && ./test.sh'
    test_status=$last_status
    report ./test.sh "$before"
    all=$(installed_packages)
    say "packages in all: $all ($((all - base_packages)) more than mmdebstrap's)"
    grep -E '^[0-9]+% tests passed|tests failed out of' "$logs/test.log" | sed 's/^/  /' | tee -a "$summary"
  fi
  echo "$run_status $deb_status $test_status" >"$logs/statuses"
  exit 0
fi

mkdir -p "$logs"
: >"$summary"
rm -f "$logs/statuses"
started=$SECONDS
if [[ -e "$repository/.git" ]]; then
  commit=$(git -C "$repository" rev-parse HEAD)
else
  commit="the source tarball's tree of $(date -u -d "@$(<"$repository/source-date-epoch")" '+%F %T UTC')"
fi

binfmt=/proc/sys/fs/binfmt_misc
mounted_binfmt=no
registration=
# What the made system runs, and how long it took.
finish() {
  local status=$?
  trap - EXIT INT TERM
  end_processes_inside
  # mmdebstrap unmounts what it mounted; what it left, ended before it could, goes here.
  findmnt --list --noheadings --output TARGET | grep -F "$root/" | sort -r | while IFS= read -r target; do
    umount "$target" 2>/dev/null || umount --lazy "$target"
  done
  # The emulator's registration is the kernel's, seen by the whole machine.
  if [[ -n "$registration" && -e "$registration" ]]; then
    echo -1 >"$registration" && say "qemu-$emulated's registration with binfmt_misc removed"
  fi
  if [[ "$mounted_binfmt" == yes ]]; then umount "$binfmt" && say "binfmt_misc unmounted"; fi
  if [[ "$keep" == no && -d "$root" ]]; then
    if findmnt --list --noheadings --output TARGET | grep -qF "$root/"; then
      echo "fresh-debian.sh: something is still mounted in $root; it is left there" >&2
    else
      rm -rf --one-file-system "$root"
    fi
  fi
  say "total time: $(minutes $((SECONDS - started)))"
  say "logs: $logs"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

say "Debian $release ($codename) for $architecture, minimal (mmdebstrap --variant=minbase), in $root"
say "repository: $repository at $commit"

# Programs of the made system's architecture run through qemu-user-static.
if [[ -n "$emulated" ]]; then
  if [[ ! -e "$binfmt/register" ]]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" || exit 1
    mounted_binfmt=yes
    say "binfmt_misc mounted on $binfmt"
  fi
  if [[ -e "$binfmt/qemu-$emulated" ]] && grep -qx enabled "$binfmt/qemu-$emulated"; then
    say "qemu-$emulated is registered with binfmt_misc already: used as it is"
  else
    sed "s/^:qemu-$emulated:/:pelmor-qemu-$emulated:/" "/usr/lib/binfmt.d/qemu-$emulated.conf" >"$binfmt/register" ||
      exit 1
    registration=$binfmt/pelmor-qemu-$emulated
    say "qemu-$emulated registered with binfmt_misc as pelmor-qemu-$emulated (removed on exit)"
  fi
fi

# The mirror and security archive of this machine's apt, if it names them.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
  awk '$2 !~ /-/ { print $1; exit }')
security=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
  awk '$2 ~ /-security$/ { print $1; exit }')
sources=()
if [[ -n "$mirror" ]]; then
  sources=("deb $mirror $codename main" "deb $mirror $codename-updates main")
  [[ -n "$security" ]] && sources+=("deb $security $codename-security main")
fi

# What goes into the made system before the steps: the clone, the package to
# check, the certificate authority (each a customize hook, in this order).
if [[ -e "$repository/.git" ]]; then
  hooks=(--customize-hook="git clone --quiet $(printf %q "$repository") \"\$1/root/pelmor\"")
else
  hooks=(--customize-hook="mkdir -p \"\$1/root/pelmor\" && tar -C $(printf %q "$repository") --exclude='./build*' \
--exclude=./dist --exclude=./fuzz-build -c . | tar -x -C \"\$1/root/pelmor\"")
fi
[[ -z "$deb" ]] || hooks+=(--customize-hook="cp $(printf %q "$deb") \"\$1/root/\"")
for variable in NODE_EXTRA_CA_CERTS npm_config_cafile; do
  file=${!variable:-}
  [[ -n "$file" ]] || continue
  if [[ ! -f "$file" ]]; then
    say "$variable names $file, which is no file: no certificate authority handed over"
    break
  fi
  hooks+=(--customize-hook="cp $(printf %q "$file") \"\$1/etc/npm-extra-ca.pem\"")
  say "npm's certificate authority: $file, from this environment's $variable (handed to npm and node in the made system)"
  break
done
# Then the steps: this script again, in the made system.
hooks+=(--customize-hook="PELMOR_FRESH_STEPS=$(date +%s) exec $(printf '%q ' "$(realpath "$0")" "${arguments[@]}")")

exec 3>&1
step mmdebstrap mmdebstrap --mode=root --variant=minbase --architectures="$architecture" "${hooks[@]}" \
  "$codename" "$root" "${sources[@]}"
mmdebstrap_status=$last_status
if [[ ! -f "$logs/statuses" ]]; then
  say "mmdebstrap: status $mmdebstrap_status before the steps ran (see $logs/mmdebstrap.log)"
  exit 1
fi
((mmdebstrap_status == 0)) || say "mmdebstrap: status $mmdebstrap_status after the steps (see $logs/mmdebstrap.log)"
read -r run_status deb_status test_status <"$logs/statuses"
((mmdebstrap_status == 0 && run_status == 0 && deb_status == 0 && test_status == 0))
