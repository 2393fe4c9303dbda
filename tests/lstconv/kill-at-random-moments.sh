#!/usr/bin/env bash
# Kills a Windows lstconv.exe batch under Wine at random moments, by SIGKILL to its process, and checks
# what each kill left: no temporary file in the folder of the lists, and every destination its old
# whole list (or none, where it had none) or its new whole list. A measurement run by hand, too long
# for the test run: about half a minute for each kill on two cores.
#   Usage: tests/lstconv/kill-at-random-moments.sh [BUILD_DIR [KILLS [LISTS]]]   (default build/win64 10 1000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win64}" && pwd)
kills=${2:-10}
lists=${3:-1000}
if [ -z "${HALVEX_KILL_SESSION:-}" ]; then
  HALVEX_KILL_SESSION=1 exec "$root/scripts/wine-session" "$build" "$0" "$build" "$kills" "$lists"
fi
exe=$build/lstconv/lstconv.exe
work=$build/kill-at-random-moments
rm -rf "$work"
mkdir -p "$work/out"
cd "$work"
names=()
for ((i = 0; i < lists; i++)); do
  names+=("$(printf 'list%04d.lst' "$i")")
  cp "$root/tests/fixtures/sample-v4.lst" "${names[i]}"
done
old() { printf 'old list %s\r\n' "$1"; }  # what an even list's destination holds before a run
reset_out() {
  rm -rf out && mkdir out
  for ((i = 0; i < lists; i += 2)); do old "${names[i]}" >"out/${names[i]}"; done
}

# One whole run first: how long a batch takes here, and what a new whole list is like.
reset_out
start=$(date +%s%N)
"$WINELOADER" "$exe" --quiet --out-dir out 'list*.lst' </dev/null >/dev/null 2>&1
full_ms=$((($(date +%s%N) - start) / 1000000))
new_lines=$(wc -l <out/list0001.lst)
echo "a whole batch of $lists lists took $full_ms ms; a new list has $new_lines lines"

failures=0 attempts=0
for ((k = 1; k <= kills && attempts < 3 * kills; attempts++)); do
  reset_out
  delay=$((RANDOM * 32768 + RANDOM))
  delay=$((delay % (full_ms + 1)))
  start=$(date +%s%N)
  "$WINELOADER" "$exe" --quiet --out-dir out 'list*.lst' </dev/null >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  # The loader execs the program in its own process: this pid is lstconv.exe's.
  if ! kill -KILL "$pid" 2>/dev/null; then
    # The machine got faster: the next moments are drawn from this run's length.
    wait "$pid" 2>/dev/null || true
    full_ms=$((($(date +%s%N) - start) / 1000000))
    echo "(the batch ended after $full_ms ms, before the moment drawn, $delay ms: drawn again)"
    continue
  fi
  wait "$pid" 2>/dev/null || true
  # A program of the same prefix run after it is served only once wineserver has seen the death
  # (and closed the handles, removing the files marked for deletion). Not `wineserver -w`: it
  # waits for the session's persistent server to end.
  "$WINELOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true
  temporaries=0 new=0 kept=0 missing=0 bad=()
  for f in out/*; do
    name=${f#out/}
    [[ $name =~ ^list[0-9]{4}\.lst$ ]] || { temporaries=$((temporaries + 1)); bad+=("left: $name"); }
  done
  for ((i = 0; i < lists; i++)); do
    f=out/${names[i]}
    if [ ! -e "$f" ]; then
      if ((i % 2 == 0)); then bad+=("${names[i]}: its old list is gone"); else missing=$((missing + 1)); fi
    elif ((i % 2 == 0)) && [ "$(cat "$f")" = "$(old "${names[i]}")" ]; then
      kept=$((kept + 1))
    elif [ "$(wc -l <"$f")" = "$new_lines" ] && [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ]; then
      new=$((new + 1))
    else
      bad+=("${names[i]}: neither its old list nor a whole new one")
    fi
  done
  echo "kill $k at $delay ms: $new new, $kept old kept, $missing not yet made," \
    "$temporaries temporary files, ${#bad[@]} faults"
  if ((${#bad[@]})); then
    printf '  %s\n' "${bad[@]:0:10}"
    failures=$((failures + 1))
  fi
  k=$((k + 1))
done
echo "$failures of $((k - 1)) kills left a fault"
((failures == 0 && k > kills))
