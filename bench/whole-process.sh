#!/usr/bin/env bash
# The whole-process benchmark: a 1,000,000-line version 4 list and a 1,000,000-line version 3
# list, each converted by lstconv and copied by cp in the same run. Prints lines/s, MB/s (of the
# source), peak memory, and the conversion's time as a multiple of cp's.
#   bench/whole-process.sh [LINES]     (uses build/native; builds it when missing)
# LSTCONV_ARGS adds options to lstconv's command line, e.g. "--report /tmp/r.csv" or "--quiet".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1000000}
build=$root/build/native
if [ ! -x "$build/lstconv/lstconv" ] || [ ! -x "$build/bench/make_list" ]; then
  cmake --preset native -S "$root" >/dev/null
  cmake --build --preset native -j "${HALVEX_JOBS:-2}" --target lstconv make_list >/dev/null
fi
data=$build/bench-data
mkdir -p "$data"

# Seconds (wall, user+system) and peak resident set of one command, from GNU time.
measure() {
  local log=$data/time.log
  /usr/bin/time -v "$@" >/dev/null 2>"$log" || { cat "$log" >&2; return 1; }
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); wall = 0; for (i = 1; i <= n; i++) wall = wall * 60 + p[i] }
    /User time/ { cpu += $2 } /System time/ { cpu += $2 }
    /Maximum resident set size/ { rss = $2 }
    END { printf "%.3f %.3f %d\n", wall, cpu, rss }' "$log"
}

printf '%-4s %10s %9s %12s %9s %10s %9s %9s\n' list lines "time s" "lines/s" "MB/s" "peak MiB" "cp s" "vs cp"
for version in 4 3; do
  list=$data/list-v$version.lst
  [ -s "$list" ] && [ "$(wc -l <"$list")" -eq "$lines" ] || "$build/bench/make_list" "v$version" "$lines" >"$list"
  bytes=$(stat -c %s "$list")
  read -r cpWall _ _ < <(measure cp "$list" "$data/copy.lst")
  read -r wall cpu rss < <(measure "$build/lstconv/lstconv" ${LSTCONV_ARGS:-} "$list" "$data/out-v$version.lst")
  awk -v v="$version" -v n="$lines" -v b="$bytes" -v w="$wall" -v c="$cpu" -v r="$rss" -v cw="$cpWall" 'BEGIN {
    printf "v%-3s %10d %9.3f %12.0f %9.1f %10.1f %9.3f %8.1fx   (cpu %.3f s)\n",
      v, n, w, n / w, b / w / 1048576, r / 1024, cw, (cw > 0 ? w / cw : 0), c }'
  rm -f "$data/copy.lst" "$data/out-v$version.lst"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
