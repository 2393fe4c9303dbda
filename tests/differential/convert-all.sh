#!/usr/bin/env bash
# Converts the generated lists of every code page with one build of lstconv, into SCRATCH/INTO:
# per code page CP the converted lists in CP/, the report CP.csv, what was said in CP.out and
# CP.err, and the exit status in CP.rc. Every regional setting is given, so that no build takes one
# of its own.
#   Usage: convert-all.sh SCRATCH INTO PROGRAM...
set -uo pipefail
scratch=$1 into=$2
shift 2
settings=(--decimal-separator . --date-separator / --time-separator : --short-date M/d/yyyy --am AM --pm PM)
cd "$scratch/lists" || exit 1
# Both builds write into "out", renamed afterwards, so that the names in their messages are the same.
rm -rf ../out
for page in *; do
  mkdir -p "../out/$page"
  "$@" --code-page "$page" "${settings[@]}" --report "../out/$page.csv" --out-dir "../out/$page" \
    "$page/v4-clean.lst" "$page/v4-damaged.lst" "$page/v3-clean.lst" "$page/v3-damaged.lst" \
    </dev/null >"../out/$page.out" 2>"../out/$page.err"
  echo "$?" >"../out/$page.rc"
done
rm -rf "../$into"
mv ../out "../$into"
