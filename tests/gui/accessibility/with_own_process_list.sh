#!/usr/bin/env bash
# Runs a command in a process namespace of its own, where it and what it
# starts see no other process of the machine, and which ends them all when
# the command ends.
#
#   with_own_process_list.sh COMMAND [ARGUMENT...]
#
# A screen reader refuses to start while another of the same user runs
# anywhere on the machine (Orca looks for one by name), so that two test runs
# side by side, or a user's own screen reader, would silence the test's.
# As root the namespace is made directly; otherwise in a user namespace that
# maps the user to root, so the whole command, its session bus included,
# sees one consistent user. The root folder's propagation is left as it is,
# so that this works in a chroot too, whose root is not a mount point; the
# namespace's own /proc is the only thing mounted.
set -euo pipefail

as_user=()
if (($(id -u) != 0)); then as_user=(--user --map-root-user); fi
exec unshare "${as_user[@]}" --pid --fork --mount-proc --propagation unchanged -- "$@"
