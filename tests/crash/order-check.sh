#!/usr/bin/env bash
# Runs lstconv under strace on two batches and hands each trace to order-check.py, which fails
# when some crash during the run could leave a destination torn or missing, or a list said
# converted not yet durable: a batch of two groups over new and existing destinations with a
# report replacing an old one, and a list converted in place.
#   Usage: order-check.sh BUILD_DIR      (BUILD_DIR: build/native)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
lstconv=$(realpath "$1/lstconv/lstconv")
fixture=$here/../fixtures/sample-v4.lst
lists=300 # more than one group of 256
traced=$(python3 "$here/order-check.py" --traced)

work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-order-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

# traced NAME ARGS...: lstconv run in $work under strace into NAME.trace, its standard output in
# NAME.out (the checker reads what it said from the trace), standard error in NAME.err.
traced() {
  local name=$1 rc=0
  shift
  (cd "$work" && strace -f -y -s 4096 -qq -o "$name.trace" -e trace="$traced" "$lstconv" "$@" >"$name.out" 2>"$name.err") ||
    rc=$?
  if [ "$rc" != 0 ]; then
    cat "$work/$name.err" >&2
    echo "order-check: lstconv $* exited $rc; no order to check" >&2
    return 1
  fi
}

failed=0
mkdir "$work/src" "$work/out"
: >"$work/batch.existed"
sources=()
for ((i = 0; i < lists; i++)); do
  name=$(printf 'list%04d.lst' "$i")
  cp "$fixture" "$work/src/$name"
  sources+=("src/$name")
  if ((i % 2 == 0)); then
    printf 'old list of %s\r\n' "$name" >"$work/out/$name"
    echo "out/$name" >>"$work/batch.existed"
  fi
done
printf 'old report\r\n' >"$work/r.csv"
echo r.csv >>"$work/batch.existed"
traced batch --report r.csv --out-dir out "${sources[@]}"
(cd "$work" && python3 "$here/order-check.py" --existed batch.existed batch.trace) || failed=1

cp "$fixture" "$work/c.lst"
echo c.lst >"$work/in-place.existed"
traced in-place c.lst c.lst
(cd "$work" && python3 "$here/order-check.py" --existed in-place.existed in-place.trace) || failed=1

if [ "$failed" != 0 ]; then
  echo "order-check: FAILED: a crash during some run above could lose or tear what it promised" >&2
  exit 1
fi
echo "order-check: passed"
