#!/usr/bin/env bash
# The game on bare Debian systems, checked by hand after a change to what the build needs
# or to the packaging. It needs root, debootstrap and the network and takes a while, so
# ./test does not run it (its install and package steps check the same on this system).
#
# 1. A newcomer: a minimal Debian of this system's release (debootstrap --variant=minbase,
#    plus git), a clone of this repository's committed HEAD and an empty ~/.cache. There the
#    README's commands run, each on its first try: `./play` (headless, for two seconds: the
#    chroot has no display), the "Installing" section (release build, cmake --install into
#    ~/.local, cpack -G DEB), then the install and package steps of ./test after ./test's
#    own installation of what its native checks need. With --full-test, the whole ./test runs as well.
# 2. A player: a second minimal Debian without git, where the .deb made in 1 (or the one of
#    BUILD_DIR when given) is installed with apt, which brings its dependencies; the game
#    starts the way its menu entry says and plays ten seconds headless with its sounds
#    found, and purging the package must leave none of its files.
#
# Each root is deleted at the end, only once nothing is mounted under it any more: the
# script unmounts what it mounted, checks every mount point under the root is gone, and
# refuses to delete the root (saying so) when one is left. With KEYSTRIKE_CHROOT_BASE=DIR,
# DIR (a minimal Debian set up before with debootstrap --variant=minbase --include=git,
# never changed) is copied instead of set up again.
# --source DIR clones another checkout's HEAD; --keep keeps the roots (unmounted) to look
# into, as a failed step does.
# Usage: tools/ci/chroot_package_check.sh [--full-test] [--keep] [--source DIR] [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/report_checks.sh"

full_test=0
keep=0
build=
while (( $# )); do
    case $1 in
        --full-test) full_test=1 ;;
        --keep) keep=1 ;;
        --source)
            (( $# >= 2 )) || { echo "chroot: --source needs a folder" >&2; exit 2; }
            repo=$(cd "$2" && pwd); shift ;;
        -*) echo "chroot: unknown option $1 (--full-test, --keep, --source DIR)" >&2; exit 2 ;;
        *) build=$(realpath "$1") ;;
    esac
    shift
done
[[ $(id -u) -eq 0 ]] || { echo "chroot: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "chroot: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
work=$(mktemp -d /var/tmp/keystrike-chroot.XXXXXX)
roots=()
times=()

# The mount points at or under folder $1, deepest first (as /proc/self/mountinfo says,
# with its octal escapes undone).
mounts_under() {
    awk '{print $5}' /proc/self/mountinfo | while read -r point; do
        point=$(printf '%b' "$point")
        [[ $point == "$1" || $point == "$1"/* ]] && echo "$point"
    done | sort -r
}

# Ends the processes still running inside root $1 (started there by this script), by PID.
stop_processes_in() {
    local proc pid
    for proc in /proc/[0-9]*; do
        pid=${proc#/proc/}
        [[ $(readlink "$proc/root" 2>/dev/null) == "$1" ]] && kill "$pid" 2>/dev/null || true
    done
    sleep 1
    for proc in /proc/[0-9]*; do
        pid=${proc#/proc/}
        [[ $(readlink "$proc/root" 2>/dev/null) == "$1" ]] && kill -KILL "$pid" 2>/dev/null || true
    done
}

# Unmounts everything under root $1; deletes it only when no mount is left under it.
remove_root() {
    local root=$1 point left
    stop_processes_in "$root"
    for point in $(mounts_under "$root"); do umount "$point" || true; done
    left=$(mounts_under "$root")
    if [[ -n $left ]]; then
        echo "chroot: NOT deleting $root: still mounted under it: $left" >&2
        echo "chroot: unmount those, then delete $root by hand" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
}

cleanup() {
    local rc=$? root failed=0
    for root in "${roots[@]}"; do
        if (( keep )); then
            stop_processes_in "$root"
            for point in $(mounts_under "$root"); do umount "$point" || true; done
            echo "chroot: kept $root" >&2
        else
            remove_root "$root" || failed=1
        fi
    done
    if (( !keep && !failed )); then rm -rf "$work"; fi
    exit $(( rc ? rc : failed ))
}
trap cleanup EXIT

# new_root NAME [--include=...]: a fresh minimal Debian in $work/NAME, its /proc, /dev/pts
# and /dev/shm mounted; prints nothing, sets $root.
new_root() {
    root=$work/$1
    shift
    roots+=("$root")
    local t0=$SECONDS
    if [[ -n ${KEYSTRIKE_CHROOT_BASE:-} ]]; then
        cp -a "$KEYSTRIKE_CHROOT_BASE" "$root"
    else
        debootstrap --variant=minbase "$@" "$release" "$root" >"$work/debootstrap.log" 2>&1 ||
            { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mkdir -p "$root/dev/pts" "$root/dev/shm"
    mount -t devpts devpts "$root/dev/pts"
    mount -t tmpfs tmpfs "$root/dev/shm"
    times+=("minimal Debian ($(basename "$root")): $(( SECONDS - t0 )) s")
}

# in_root COMMAND...: runs in $root as its root user would from a login, in HOME=/root.
# KEYSTRIKE_JOBS and CMAKE_BUILD_PARALLEL_LEVEL pass through, to share a busy machine.
in_root() {
    local pass=()
    [[ -n ${KEYSTRIKE_JOBS:-} ]] && pass+=("KEYSTRIKE_JOBS=$KEYSTRIKE_JOBS")
    [[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] && pass+=("CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL")
    chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive "${pass[@]}" "$@"
}

# step NAME COMMAND...: a timed step inside $root, its output in $work/NAME.log.
step() {
    local name=$1 t0=$SECONDS log
    shift
    log=$work/$(tr -c 'A-Za-z0-9\n' _ <<<"$name").log
    echo "chroot: $name"
    if ! in_root "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "chroot: \"$name\" failed after $(( SECONDS - t0 )) s (log: $log)" >&2
        keep=1
        exit 1
    fi
    times+=("$name: $(( SECONDS - t0 )) s")
}

# 1. The newcomer's commands.
new_root newcomer --include=git
git clone -q --no-local "$repo" "$root/root/keystrike"
[[ ! -e $root/root/.cache ]] || { echo "chroot: the new root has a cache already" >&2; exit 1; }
in_src() { echo "cd /root/keystrike && $*"; }
step "./play (first run)" bash -c "$(in_src ./play --headless --seconds 2 --report /root/play.json)"
ks_check_report "$root/root/play.json" mus1
step "README: release build" bash -c "$(in_src 'cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/release')"
step "README: cmake --install" bash -c "$(in_src 'cmake --install build/release --prefix ~/.local')"
step "README: cpack -G DEB" bash -c "$(in_src '(cd build/release && cpack -G DEB)')"
step "./test: what it installs for the native checks" bash -c "$(in_src 'KEYSTRIKE_WANT_TEST_DEPS=1 source tools/ensure_deps.sh')"
step "./test: install step" bash -c "$(in_src tools/ci/install_check.sh build/release)"
step "./test: package step" bash -c "$(in_src tools/ci/package_check.sh build/release)"
if (( full_test )); then
    step "./test (whole)" bash -c "$(in_src ./test)"
    tail -n 1 "$work/__test__whole_.log"
fi
deb=${build:+$(ls "$build"/keystrike_*.deb 2>/dev/null | head -n1)}
if [[ -z $deb ]]; then
    deb=$(ls "$root"/root/keystrike/build/release/keystrike_*.deb)
fi
cp "$deb" "$work/keystrike.deb"

# 2. The player's system: the package alone, with apt.
new_root player
cp "$work/keystrike.deb" "$root/tmp/keystrike.deb"
step "apt: install the .deb" bash -c 'apt-get update -qq && apt-get install -y -qq /tmp/keystrike.deb'
in_root dpkg -L keystrike >"$root/tmp/keystrike.files"
exec_line=$(sed -n 's/^Exec=//p' "$root"/usr/share/applications/*.desktop)
read -r -a command <<<"$exec_line"
step "the menu entry's command" "${command[@]}" --headless --seconds 10 --report /tmp/run.json
ks_check_report "$root/tmp/run.json" mus1
step "apt: purge" apt-get purge -y -qq keystrike
left=()
while read -r file; do
    [[ -f $root$file || -L $root$file ]] && left+=("$file")
done <"$root/tmp/keystrike.files"
if (( ${#left[@]} )); then
    echo "chroot: files left after purging the package: ${left[*]}" >&2
    exit 1
fi

echo "chroot: on bare Debian $release: ./play, the README's installing commands and ./test's install and package steps passed on their first run; $(basename "$deb") installed with apt, started from its menu entry, purged cleanly"
printf '  %s\n' "${times[@]}"
