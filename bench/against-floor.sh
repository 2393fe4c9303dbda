#!/usr/bin/env bash
# lstconv beside the floor that the disk sets, in one run, as ratios (these machines are shared and
# noisy, so absolute times alone say little):
#   - one list of 1k, 10k, 100k and 1M version 4 lines against the job's own I/O: reading the
#     source, then writing lstconv's output into a new file and syncing it;
#   - batches of 10, 100, 1000, 2000 and 10,000 lists of 40 lines (--out-dir) against cp of the
#     same files into a folder plus one `sync -f`.
# Each figure is the median of RUNS paired runs: in each run the floor and every lstconv take their
# turn back to back, in an order that rotates, so that load from elsewhere falls on all of them.
# The data lives on the disk of the build tree (build/native/bench-floor.*), never on tmpfs, and the
# page cache is warm: every source has just been written and read.
#   bench/against-floor.sh [--runs N] [--old LSTCONV] [--lists SIZES] [--batches SIZES]
# --old puts another lstconv (say, one built from an earlier commit) beside this tree's, on the
# same runs. SIZES are comma-separated counts, e.g. --lists 1000,10000 --batches 10,100.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
old=
list_sizes=1000,10000,100000,1000000
batch_sizes=10,100,1000,2000,10000
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --old) old=$(realpath "$2"); shift 2 ;;
    --lists) list_sizes=$2; shift 2 ;;
    --batches) batch_sizes=$2; shift 2 ;;
    *) echo "usage: bench/against-floor.sh [--runs N] [--old LSTCONV] [--lists SIZES] [--batches SIZES]" >&2; exit 2 ;;
  esac
done
build=$root/build/native
cmake --preset native -S "$root" >/dev/null
cmake --build --preset native -j "${HALVEX_JOBS:-2}" --target lstconv make_list >/dev/null
new=$build/lstconv/lstconv
# A folder of this run's own, so that two runs never clear each other's files.
data=$(mktemp -d "$build/bench-floor.XXXXXX")
trap 'rm -rf "$data"' EXIT
fs=$(stat -f -c %T "$data")
[ "$fs" != tmpfs ] || { echo "against-floor: $data is on tmpfs; the floor would be memory, not a disk" >&2; exit 1; }

# The lstconvs to measure, by label.
labels=(new)
programs=("$new")
if [ -n "$old" ]; then labels+=(old); programs+=("$old"); fi

now() { echo "${EPOCHREALTIME/./}"; } # microseconds
# Runs a command and prints its wall time in microseconds; its output is dropped. The CPU time it
# took (user and system, microseconds) is appended to $data/cpu-LABEL when a label is given.
timed() {
  local label=$1 t0 t1
  shift
  t0=$(now)
  /usr/bin/time -f '%U %S' -o "$data/time.txt" "$@" >/dev/null 2>&1 || { echo "against-floor: failed: $1 (exit $?)" >&2; exit 1; }
  t1=$(now)
  [ -z "$label" ] || awk '{ printf "%d\n", ($1 + $2) * 1000000 }' "$data/time.txt" >>"$data/cpu-$label"
  echo $((t1 - t0))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }'; }

# The job's own I/O for one list: read the source, write the output's bytes into a new file, sync it.
list_floor() { cat "$1" >/dev/null && cp "$2" "$3" && sync "$3"; }
export -f list_floor
# A batch's floor: the same files copied into a new folder, and one sync of its file system.
batch_floor() {
  local from=$1 to=$2
  mkdir "$to" && cp "$from"/*.lst "$to"/ && sync -f "$to"
}
export -f batch_floor

# Prints one table row: the floor's median and, for each lstconv, its median, its ratio to the
# floor and the median CPU time it used (user and system, both threads), which load from
# elsewhere does not change.
row() {
  local what=$1 floor=$2
  shift 2
  local line i=0 cpu
  line=$(printf '%-26s %9s' "$what" "$(ms "$floor")")
  for t in "$@"; do
    cpu=$(median <"$data/cpu-${labels[$i]}")
    line+=$(printf ' %9s %7s %8s' "$(ms "$t")" "$(ratio "$t" "$floor")" "$(ms "$cpu")")
    rm -f "$data/cpu-${labels[$i]}"
    i=$((i + 1))
  done
  echo "$line"
}

header() {
  local line
  line=$(printf '%-26s %9s' "$1" "floor ms")
  for l in "${labels[@]}"; do line+=$(printf ' %9s %7s %8s' "$l ms" "$l/fl" "$l cpu"); done
  echo "$line"
}

echo "data: $data ($fs), page cache warm, $runs paired runs, medians; $(nproc) cores;" \
  "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
header "one list (v4 lines)"
IFS=, read -ra sizes <<<"$list_sizes"
for n in "${sizes[@]}"; do
  src=$data/list-$n.lst
  "$build/bench/make_list" v4 "$n" >"$src"
  cat "$src" >/dev/null
  floor_times=()
  declare -A prog_times=()
  for ((r = 0; r < runs; r++)); do
    # Each lstconv's output, written afresh; the floor copies the new one's bytes.
    for ((k = 0; k <= ${#programs[@]}; k++)); do
      i=$(((k + r) % (${#programs[@]} + 1)))
      if [ "$i" -eq "${#programs[@]}" ]; then
        [ -s "$data/out-new.lst" ] || "$new" --quiet "$src" "$data/out-new.lst"
        rm -f "$data/copy.lst"
        floor_times+=("$(timed "" bash -c 'list_floor "$@"' - "$src" "$data/out-new.lst" "$data/copy.lst")")
      else
        rm -f "$data/out-${labels[$i]}.lst"
        prog_times[$i]+="$(timed "${labels[$i]}" "${programs[$i]}" --quiet "$src" "$data/out-${labels[$i]}.lst") "
      fi
    done
  done
  if [ -n "$old" ] && ! cmp -s <(cut -d, -f1-17,19-22 "$data/out-new.lst") <(cut -d, -f1-17,19-22 "$data/out-old.lst"); then
    echo "against-floor: the two lstconvs wrote different lists for $n lines" >&2
  fi
  medians=()
  for ((i = 0; i < ${#programs[@]}; i++)); do medians+=("$(tr ' ' '\n' <<<"${prog_times[$i]}" | grep . | median)"); done
  row "$n lines ($(($(stat -c %s "$src") / 1024)) KiB)" "$(printf '%s\n' "${floor_times[@]}" | median)" "${medians[@]}"
  unset prog_times
  rm -f "$src" "$data"/out-*.lst "$data/copy.lst"
done

echo
header "batch (lists of 40 lines)"
IFS=, read -ra sizes <<<"$batch_sizes"
"$build/bench/make_list" v4 40 >"$data/one.lst"
for n in "${sizes[@]}"; do
  src=$data/batch-$n
  mkdir "$src"
  for ((j = 0; j < n; j++)); do cp "$data/one.lst" "$src/list-$j.lst"; done
  cat "$src"/*.lst >/dev/null
  floor_times=()
  declare -A prog_times=()
  for ((r = 0; r < runs; r++)); do
    for ((k = 0; k <= ${#programs[@]}; k++)); do
      i=$(((k + r) % (${#programs[@]} + 1)))
      rm -rf "$data/to"
      if [ "$i" -eq "${#programs[@]}" ]; then
        floor_times+=("$(timed "" bash -c 'batch_floor "$@"' - "$src" "$data/to")")
      else
        mkdir "$data/to"
        prog_times[$i]+="$(timed "${labels[$i]}" "${programs[$i]}" --quiet --out-dir "$data/to" "$src"/*.lst) "
      fi
    done
  done
  medians=()
  for ((i = 0; i < ${#programs[@]}; i++)); do medians+=("$(tr ' ' '\n' <<<"${prog_times[$i]}" | grep . | median)"); done
  row "$n lists" "$(printf '%s\n' "${floor_times[@]}" | median)" "${medians[@]}"
  unset prog_times
  rm -rf "$src" "$data/to"
done
echo
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
