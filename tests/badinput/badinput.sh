#!/usr/bin/env bash
# The bad-input table for lstconv: every row hands it one input a user could, and checks the exit
# code, a message naming the file (and the line where one applies), no crash, hang or sanitizer
# report, no temporary file left, and on failure the source and destination byte for byte as before.
#   Usage: badinput.sh LSTCONV [ROW...]
set -uo pipefail
export LC_ALL=C

lstconv=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-badinput.XXXXXX")
chmod 755 "$work"
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  chmod -R u+rwX "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Exit codes lstconv documents.
readonly kConverted=0 kFailed=1 kNothingToDo=3
readonly kDateMessage='Could not convert variant of type \(String\) into type \(Date\)'
readonly kTimeout=600

# --- helpers for the rows ------------------------------------------------------------------------

# A path made safe to stand in an extended regular expression.
re() { sed 's/[][\.*^$(){}?+|/]/\\&/g' <<<"$1"; }

# The state of a path: missing, a folder, or the checksum and mode of a file.
state() {
  if [ -d "$1" ]; then echo "folder"
  elif [ -e "$1" ]; then echo "$(sha256sum <"$1" | cut -c1-64) $(stat -c %a "$1")"
  else echo "missing"
  fi
}

# Writes N copies of a one-line file.
repeat_line() { yes "$(cat "$1")" | head -n "$2"; }

# A good destination that a failed run must leave exactly as it was.
old_destination() { printf 'an older converted list, which must survive\r\n' >"$1"; }

# Mounts a small tmpfs at $1 (size $2); false when this machine does not allow it.
mount_tmpfs() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=$2,mode=755" halvex-badinput "$1" 2>/dev/null || return 1
  mounts+=("$1")
}

# Checks after a successful run: the destination holds N lines, each ending CR LF.
expect_lines() {
  local lines crlf
  lines=$(tr -cd '\n' <"$dest" | wc -c)
  crlf=$(grep -c $'\r$' "$dest")
  [ "$lines" -eq "$1" ] || problem "the destination holds $lines lines, expected $1"
  [ "$crlf" -eq "$1" ] || problem "only $crlf of the destination's $lines lines end with CR LF"
}

# --- the rows ------------------------------------------------------------------------------------
# Each sets src and dest (and args when the command line differs), the expected exit code `want`
# and message `msg` (an extended regular expression over stderr), or `skip` with the reason.

row_binary_file() {
  cp "$lstconv" "$src"
  old_destination "$dest"
  want=$kFailed msg="lstconv: $(re "$src"): .*Unknown file format"
}

row_nul_bytes() {
  head -c 1048576 /dev/zero >"$src"
  old_destination "$dest"
  want=$kNothingToDo msg="lstconv: $(re "$src"): .*version 5"
}

row_100mb_single_line() {
  { head -c 104857600 /dev/zero | tr '\0' x; cat "$here/v4-good.line"; } >"$src"
  want=$kConverted msg=""
  after() {
    expect_lines 1
    [ "$(stat -c %s "$dest")" -gt 104857600 ] || problem "the converted 100 MB line came out shorter than 100 MB"
  }
}

row_million_empty_lines() {
  yes $'\r' | head -n 1000000 >"$src"
  old_destination "$dest"
  want=$kFailed msg="lstconv: $(re "$src"): .*Unknown file format"
}

row_version4_line_then_million_empty_lines() {
  { cat "$here/v4-good.line"; yes '' | head -n 1000000; } >"$src"
  want=$kConverted msg=""
  after() { expect_lines 1000001; }
}

row_folder_as_source() {
  mkdir "$src"
  old_destination "$dest"
  want=$kFailed msg="lstconv: $(re "$src"): Cannot open file \"$(re "$src")\"\. .+"
}

row_missing_source() {
  old_destination "$dest"
  want=$kFailed msg="lstconv: $(re "$src"): Cannot open file \"$(re "$src")\"\. No such file or directory"
}

row_unreadable_source() {
  cp "$here/v4-good.line" "$src"
  chmod 000 "$src"
  old_destination "$dest"
  # Root reads whatever the mode bits say, so as root the converter runs as nobody instead.
  if [ "$(id -u)" -eq 0 ]; then
    runas=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    if ! command -v setpriv >/dev/null || ! "${runas[@]}" test -x "$lstconv"; then
      skip="running as root, and user nobody cannot run $lstconv, so no source can be made unreadable"
    elif "${runas[@]}" cat "$src" >/dev/null 2>&1; then
      skip="even user nobody can read a file of mode 000 here"
    fi
  fi
  want=$kFailed msg="lstconv: $(re "$src"): Cannot open file \"$(re "$src")\"\. Permission denied"
}

row_destination_folder_missing() {
  cp "$here/v4-good.line" "$src"
  dest=$case_dir/no/such/folder/out.lst
  want=$kFailed msg="Cannot create file \"$(re "$dest")\"\. No such file or directory"
  after() { [ ! -e "$case_dir/no" ] || problem "the missing destination folder was created"; }
}

row_read_only_destination() {
  cp "$here/v4-good.line" "$src"
  old_destination "$dest"
  chmod 444 "$dest"
  want=$kFailed msg="Cannot create file \"$(re "$dest")\"\. Permission denied"
}

row_destination_on_read_only_file_system() {
  cp "$here/v4-good.line" "$src"
  if mount_tmpfs "$case_dir/ro" 64k; then
    dest=$case_dir/ro/out.lst
    old_destination "$dest"
    mount -o remount,ro "$case_dir/ro" 2>/dev/null || skip="this machine cannot remount a tmpfs read-only"
  else
    skip="this machine does not allow mounting a tmpfs (needs root or CAP_SYS_ADMIN)"
  fi
  want=$kFailed msg="Cannot create file \"$(re "$dest")\"\. Read-only file system"
}

row_destination_is_the_source() {
  repeat_line "$here/v4-good.line" 3 >"$src"
  dest=$src
  want=$kConverted msg=""
  after() { expect_lines 3; }
}

row_destination_is_the_source_and_line_3_fails() {
  { repeat_line "$here/v3-good.line" 2; cat "$here/v3-bad-date.line"; } >"$src"
  dest=$src
  want=$kFailed msg="lstconv: $(re "$src"): line 3: $kDateMessage"
}

row_full_file_system() {
  # About 1.3 MB of version 5 lines into 256 KiB.
  repeat_line "$here/v4-good.line" 5000 >"$src"
  if mount_tmpfs "$case_dir/full" 256k; then
    dest=$case_dir/full/out.lst
    old_destination "$dest"
  else
    skip="this machine does not allow mounting a tmpfs (needs root or CAP_SYS_ADMIN)"
  fi
  want=$kFailed msg="lstconv: $(re "$src"): (Stream write error while writing \"$(re "$dest")\"|Cannot create file \"$(re "$dest")\")\. No space left on device"
}

row_version3_line_500000_unreadable_date() {
  { repeat_line "$here/v3-good.line" 499999; cat "$here/v3-bad-date.line"; repeat_line "$here/v3-good.line" 10; } >"$src"
  old_destination "$dest"
  want=$kFailed msg="lstconv: $(re "$src"): line 500000: $kDateMessage"
}

# The first line decides for the whole list: an unknown one refuses it, however convertible the
# lines after it are, and nothing is written.
row_unknown_first_line_then_version4_lines() {
  { printf 'just,three,items\r\n'; repeat_line "$here/v4-good.line" 3; } >"$src"
  old_destination "$dest"
  want=$kFailed msg="lstconv: $(re "$src"): Unknown file format\. File cannot be converted"
}

# A byte-order mark makes the first line no version 3 line, as --detect says too.
row_utf8_bom_before_version3_lines() {
  { printf '\xef\xbb\xbf'; repeat_line "$here/v3-good.line" 3; } >"$src"
  old_destination "$dest"
  want=$kFailed msg="lstconv: $(re "$src"): Unknown file format\. File cannot be converted"
  [ "$("$lstconv" --detect "$src")" = "$src: unknown" ] || problem "--detect does not call the list unknown"
}

# Found by fuzzing: a damaged version 3 line can decode to a NUL byte, which saved would end the
# converted list there when it is read back, silently dropping every later task. It is written as
# a blank, so every task survives.
row_version3_line_decoding_to_a_nul_byte() {
  { cat "$here/v3-good.line" "$here/v3-nul-in-text.line" "$here/v3-good.line"; } >"$src"
  want=$kConverted msg=""
  after() {
    expect_lines 3
    [ "$(tr -cd '\000' <"$dest" | wc -c)" -eq 0 ] || problem "the converted list holds a NUL byte"
  }
}

# A device as DEST (here a private copy of /dev/null) is written into, never replaced by a file.
row_character_device_as_destination() {
  cp "$here/v4-good.line" "$src"
  dest=$case_dir/null
  mknod "$dest" c 1 3 2>/dev/null || skip="this machine does not allow mknod (needs root or CAP_MKNOD)"
  want=$kConverted msg=""
  after() { [ -c "$dest" ] || problem "the character device was replaced by a $(stat -c %F "$dest")"; }
}

# Output that never arrives is a failure, not a silent success.
row_detect_into_a_full_standard_output() {
  cp "$here/v4-good.line" "$src"
  args=(--detect "$src")
  runas=(sh -c 'exec "$0" "$@" >/dev/full')
  [ -c /dev/full ] || skip="this machine has no /dev/full"
  want=$kFailed msg="lstconv: standard output: Stream write error"
}

# No writing thread can start (its stack cannot be mapped): each file long enough to need one (a
# list of one batch of 512 lines is written without) says so, and the batch goes on.
row_writing_thread_cannot_start() {
  for _ in $(seq 600); do cat "$here/v4-good.line"; done >"$src"
  cp "$src" "$case_dir/second.lst"
  mkdir "$case_dir/out"
  dest=$case_dir/out/list.lst
  args=(--out-dir "$case_dir/out" "$src" "$case_dir/second.lst")
  runas=(prlimit --stack=1099511627776 --)
  command -v prlimit >/dev/null || skip="prlimit is not installed"
  [ "$(cat /proc/sys/vm/overcommit_memory 2>/dev/null)" != 1 ] || skip="memory is overcommitted without limit here, so a huge stack maps"
  want=$kFailed msg="lstconv: $(re "$case_dir/second.lst"): cannot start writing \"$(re "$case_dir/out/second.lst")\""
}

# A line longer than the memory left fails its file at its line (and only that file).
row_out_of_memory_on_a_long_line() {
  { head -c 52428800 /dev/zero | tr '\0' x; cat "$here/v4-good.line"; } >"$src"
  old_destination "$dest"
  runas=(prlimit --as=209715200 --)
  command -v prlimit >/dev/null || skip="prlimit is not installed"
  # The sanitizers reserve more address space than any such limit allows.
  # (In a shell of its own, whose word of an abort goes where its output goes.)
  bash -c '"$@"; exit $?' - "${runas[@]}" "$lstconv" --version >/dev/null 2>&1 ||
    skip="lstconv does not start under a 200 MB address-space limit"
  want=$kFailed msg="lstconv: $(re "$src"): line 1: out of memory"
}

# Another user converts root's list in place: it becomes theirs, and lstconv says what it lost.
row_owner_not_kept_as_another_user() {
  cp "$here/v4-good.line" "$src"
  dest=$src
  chmod 666 "$src"
  chmod 777 "$case_dir"
  runas=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  if [ "$(id -u)" -ne 0 ]; then
    skip="not root: no list of another user's can be made here"
  elif ! command -v setpriv >/dev/null || ! "${runas[@]}" test -x "$lstconv"; then
    skip="user nobody cannot run $lstconv"
  fi
  want=$kConverted msg="lstconv: $(re "$src"): owner root:root not kept: Operation not permitted$"
  after() {
    expect_lines 1
    [ "$(stat -c %U "$dest")" = nobody ] || problem "the list is owned by $(stat -c %U "$dest"), expected nobody"
  }
}

# --- the runner ----------------------------------------------------------------------------------

passed=0 failed=0 skipped=0
problems=()
problem() { problems+=("$*"); }

run_row() {
  local name=$1 rc start srcBefore destBefore listingBefore listingAfter destDir extra
  case_dir=$work/$name
  mkdir -p "$case_dir"
  src=$case_dir/list.lst dest=$case_dir/out.lst want="" msg="" skip="" args=() runas=() problems=()
  after() { :; }
  "row_$name"
  if [ -n "$skip" ]; then
    printf 'SKIP  %-48s %s\n' "$name" "$skip"
    skipped=$((skipped + 1))
    return
  fi
  [ ${#args[@]} -gt 0 ] || args=("$src" "$dest")
  destDir=$(dirname "$dest")
  srcBefore=$(state "$src") destBefore=$(state "$dest")
  listingBefore=$(ls -A "$destDir" 2>/dev/null)

  start=$SECONDS
  "${runas[@]}" timeout "$kTimeout" "$lstconv" "${args[@]}" >"$case_dir.out" 2>"$case_dir.err"
  rc=$?

  if [ $rc -eq 124 ]; then problem "hung: no exit within $kTimeout s"
  elif [ $rc -ge 128 ]; then problem "crashed: killed by signal $((rc - 128))"
  elif [ $rc -ne "$want" ]; then problem "exit code $rc, expected $want"
  fi
  if grep -Eq 'Sanitizer|runtime error:' "$case_dir.err"; then
    problem "sanitizer report: $(grep -Em1 'Sanitizer|runtime error:' "$case_dir.err")"
  fi
  if [ -n "$msg" ] && ! grep -Eq -- "$msg" "$case_dir.err"; then
    problem "no message matching /$msg/ on stderr, which held: $(head -c 300 "$case_dir.err")"
  fi
  if [ "$want" -ne "$kConverted" ]; then
    [ "$(state "$src")" = "$srcBefore" ] || problem "the source changed ($srcBefore -> $(state "$src"))"
    [ "$(state "$dest")" = "$destBefore" ] || problem "the destination changed ($destBefore -> $(state "$dest"))"
  elif [ "$src" != "$dest" ]; then
    [ "$(state "$src")" = "$srcBefore" ] || problem "the source changed though it was only read"
  fi
  # Nothing may appear beside the destination but the destination itself.
  listingAfter=$(ls -A "$destDir" 2>/dev/null)
  extra=$(comm -13 <(sort <<<"$listingBefore") <(sort <<<"$listingAfter") | grep -vxF "$(basename "$dest")")
  [ -z "$extra" ] || problem "left behind in the destination's folder: $(tr '\n' ' ' <<<"$extra")"
  [ $rc -ne "$want" ] || [ "$want" -ne "$kConverted" ] || after

  if [ ${#problems[@]} -eq 0 ]; then
    printf 'PASS  %-48s exit %d in %ds; %s\n' "$name" "$rc" $((SECONDS - start)) "$(head -qn1 "$case_dir.err" "$case_dir.out" | head -n1)"
    passed=$((passed + 1))
  else
    printf 'FAIL  %-48s %s\n' "$name" "$(printf '%s; ' "${problems[@]}")"
    failed=$((failed + 1))
  fi
  # Each row's files are large; they go before the next row makes its own.
  local m
  for m in "${mounts[@]}"; do [[ $m == "$case_dir"/* ]] && umount "$m" 2>/dev/null; done
  rm -rf "$case_dir" "$case_dir.out" "$case_dir.err" 2>/dev/null
}

rows=("$@")
if [ ${#rows[@]} -eq 0 ]; then
  mapfile -t rows < <(declare -F | sed -n 's/^declare -f row_//p')
fi
for name in "${rows[@]}"; do run_row "$name"; done
echo "badinput: $passed passed, $failed failed, $skipped skipped"
[ $failed -eq 0 ]
