#!/usr/bin/env bash
# Crashes a real ext4 file system under lstconv and checks what it kept: the file system on a loop
# device is shut down with no flush of its journal (the ext4 shutdown ioctl), as a power cut would
# leave it, then mounted again, which replays the journal. Every destination must then be its
# whole old file or a whole new one, never missing where it existed, and new and whole wherever
# lstconv had said so. Each case starts from a new file system whose start was synced:
#   - a batch of 300 lists (two groups of 256) over new and existing destinations, with --report
#     over an old report: crashed after lstconv exited, and with lstconv stopped in the first
#     group, in the second, and at the last list, before the report is replaced;
#   - a list converted in place: crashed after exit, and with lstconv stopped before the replace.
# A stop is lstconv_killed_at_a_check's "stop replace NAME" (SIGSTOP just before NAME's destination
# is replaced); the crash comes once the process is seen stopped, and SIGKILL ends it after.
# The journal is committed only every 600 s (commit=600), so that only the syncs that lstconv asks
# for make anything durable within a case.
#   Usage: crash-test.sh BUILD_DIR      (BUILD_DIR: build/native; root and loop devices needed,
#   the test says "skipped" and passes without them)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
lstconv=$build/lstconv/lstconv
stopper=$build/tests/lstconv/lstconv_killed_at_a_check
fixture=$(realpath "$here/../fixtures/sample-v4.lst")
lists=300

skip() {
  echo "crash-test: skipped: $*"
  exit 0
}
[ "$(id -u)" = 0 ] || skip "not root; a loop device and a mount need root"
[ -e /dev/loop-control ] || skip "no /dev/loop-control on this machine"
# The file system is mounted in a mount namespace of the test's own. Mounted where everyone sees
# it, a namespace that another program makes meanwhile (unshare -m, as some tests do) keeps a copy
# of the mount: the crashed file system then outlives its umount, and the next mount finds it
# still shut down instead of replaying its journal.
if [ -z "${HALVEX_CRASH_TEST_OWN_MOUNTS:-}" ]; then
  unshare -m --propagation private true 2>/dev/null || skip "no mount namespace of its own can be made here"
  HALVEX_CRASH_TEST_OWN_MOUNTS=1 exec unshare -m --propagation private "$0" "$@"
fi
for tool in "$lstconv" "$stopper"; do
  [ -x "$tool" ] || { echo "crash-test: $tool is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-crash-test.XXXXXX")
mnt=$work/mnt # the crashed file system
out=$work/out # outside it: lstconv's output, the old bytes, the expected report
mkdir "$mnt" "$out"
loop=
mounted=
child=
cleanup() {
  if [ -n "$child" ]; then
    kill -KILL "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  [ -z "$mounted" ] || umount "$mnt" || umount -l "$mnt" || true
  [ -z "$loop" ] || losetup -d "$loop" || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

truncate -s 256M "$work/fs.img"
loop=$(losetup -f --show "$work/fs.img" 2>"$work/losetup.err") ||
  skip "losetup cannot attach a loop device: $(head -n 1 "$work/losetup.err")"

# A new file system with the case's files, synced so that the run starts from a durable state.
fresh() {
  mkfs.ext4 -q -F "$loop"
  mount -o commit=600 "$loop" "$mnt"
  mounted=1
}

# The batch: src/listNNNN.lst, every other destination out/listNNNN.lst existing with an old list
# of its own, and an old report; the manifest of what after-crash.py checks.
sources=()
for ((i = 0; i < lists; i++)); do
  printf -v name 'src/list%04d.lst' "$i"
  sources+=("$name")
done
lines=$(grep -c $'\r$' "$fixture")
populate_batch() {
  local i name
  mkdir "$mnt/src" "$mnt/out" "$out/old"
  : >"$out/manifest"
  for ((i = 0; i < lists; i++)); do
    name=${sources[i]#src/}
    cp "$fixture" "$mnt/src/$name"
    if ((i % 2 == 0)); then
      printf 'old list of %s\r\n' "$name" >"$out/old/$name"
      cp "$out/old/$name" "$mnt/out/$name"
      printf 'out/%s\t%s\t%s\n' "$name" "$out/old/$name" "$lines" >>"$out/manifest"
    else
      printf 'out/%s\t-\t%s\n' "$name" "$lines" >>"$out/manifest"
    fi
  done
  printf 'old report\r\n' >"$out/old/r.csv"
  cp "$out/old/r.csv" "$mnt/r.csv"
  printf 'r.csv\t%s\t%s\n' "$out/old/r.csv" "$out/report.csv" >>"$out/manifest"
}
batch_args=(--report r.csv --out-dir out "${sources[@]}")

populate_in_place() {
  cp "$fixture" "$mnt/c.lst"
  printf 'c.lst\t%s\t%s\n' "$fixture" "$lines" >"$out/manifest"
}

# The report that an uncrashed run of the batch writes, made outside the loop file system.
mkdir "$out/reference" "$out/reference/src" "$out/reference/out"
for s in "${sources[@]}"; do cp "$fixture" "$out/reference/$s"; done
(cd "$out/reference" && "$lstconv" "${batch_args[@]}" >/dev/null 2>&1) ||
  { echo "crash-test: the batch fails even without a crash" >&2; exit 1; }
cp "$out/reference/r.csv" "$out/report.csv"

# The crash: ext4's shutdown ioctl (EXT4_IOC_SHUTDOWN) with EXT4_GOING_FLAGS_NOLOGFLUSH, which
# drops what the journal has not committed. A write after it must fail, or nothing was crashed.
crash() {
  python3 -c 'import fcntl, os, struct, sys
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.ioctl(fd, 0x8004587D, struct.pack("I", 2))
os.close(fd)' "$mnt"
  if (: >"$mnt/written-after-the-crash") 2>/dev/null; then
    echo "crash-test: the file system still takes writes after its shutdown" >&2
    exit 1
  fi
}

# The journal replayed, the destinations judged, the file system let go.
judge() {
  local case=$1
  shift
  umount "$mnt"
  mounted=
  mount "$loop" "$mnt"
  mounted=1
  if ! (: >"$mnt/written-after-the-mount") 2>/dev/null; then
    echo "crash-test: $case: the file system, mounted again, is still the crashed one" >&2
    exit 1
  fi
  rm "$mnt/written-after-the-mount"
  python3 "$here/after-crash.py" --lstconv "$lstconv" --root "$mnt" --manifest "$out/manifest" \
    --said "$out/said" --case "$case" "$@" || failed=1
  umount "$mnt"
  mounted=
  rm -rf "$out/old"
}

# after_exit CASE POPULATE ARGS...: lstconv run to its end, then the crash.
after_exit() {
  local case=$1 populate=$2 rc=0
  shift 2
  fresh
  "$populate"
  sync -f "$mnt"
  (cd "$mnt" && exec "$lstconv" "$@") >"$out/said" 2>"$out/err" || rc=$?
  crash
  if [ "$rc" != 0 ]; then
    cat "$out/err" >&2
    echo "crash-test: $case: lstconv exited $rc before the crash" >&2
    failed=1
  fi
  judge "$case" --exited-ok
}

# stopped_at CASE NAME POPULATE ARGS...: lstconv stopped just before NAME's destination is
# replaced, then the crash under it.
stopped_at() {
  local case=$1 name=$2 populate=$3 state= deadline=$((SECONDS + 60))
  shift 3
  fresh
  "$populate"
  sync -f "$mnt"
  (cd "$mnt" && exec env LSTCONV_CHANGE_SOURCE="stop replace $name" "$stopper" "$@") >"$out/said" 2>"$out/err" &
  child=$!
  while [ "$state" != T ]; do
    if ! state=$(sed 's/.*) \(.\).*/\1/' "/proc/$child/stat" 2>/dev/null) || [ "$state" = Z ]; then
      cat "$out/err" >&2
      echo "crash-test: $case: lstconv ended before it reached $name" >&2
      exit 1
    fi
    if ((SECONDS > deadline)); then
      echo "crash-test: $case: lstconv did not stop at $name within 60 s" >&2
      exit 1
    fi
    [ "$state" = T ] || sleep 0.05
  done
  crash
  kill -KILL "$child"
  wait "$child" 2>/dev/null || true
  child=
  judge "$case"
}

failed=0
after_exit "batch, crash after exit" populate_batch "${batch_args[@]}"
stopped_at "batch, stopped in the first group" list0100.lst populate_batch "${batch_args[@]}"
stopped_at "batch, stopped in the second group" list0280.lst populate_batch "${batch_args[@]}"
stopped_at "batch, stopped before the report is replaced" "list$(printf %04d $((lists - 1))).lst" \
  populate_batch "${batch_args[@]}"
after_exit "in place, crash after exit" populate_in_place c.lst c.lst
stopped_at "in place, stopped before the replace" c.lst populate_in_place c.lst c.lst

if [ "$failed" != 0 ]; then
  echo "crash-test: FAILED: a crash lost or tore what lstconv had promised (see above)" >&2
  exit 1
fi
echo "crash-test: passed"
