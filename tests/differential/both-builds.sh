#!/usr/bin/env bash
# One list, one result: the native lstconv and lstconv.exe under Wine convert the same generated
# lists (make-lists.py: versions 3 and 4, clean and damaged, in every code page lstconv takes) with
# the same settings, and compare.py requires the same lists, reports, messages and exit statuses.
#   Usage: tests/differential/both-builds.sh NATIVE_BUILD WIN_BUILD   (build/native build/win64)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
win=$(cd "$2" && pwd)
scratch=$native/differential
rm -rf "$scratch"
mkdir -p "$scratch/linux" "$scratch/windows"
python3 "$root/tests/differential/make-lists.py" "$native/bench/make_list" "$scratch/lists"

start=$SECONDS
"$root/tests/differential/convert-all.sh" "$scratch" linux "$native/lstconv/lstconv"
# One Wine session for every code page: a Wine start per run would take longer than the runs.
"$root/scripts/wine-session" "$win" bash -c '"$1" "$2" windows "$WINELOADER" "$3/lstconv/lstconv.exe"' _ \
  "$root/tests/differential/convert-all.sh" "$scratch" "$win"
python3 "$root/tests/differential/compare.py" "$scratch/linux" "$scratch/windows"
echo "differential: took $((SECONDS - start)) s"
