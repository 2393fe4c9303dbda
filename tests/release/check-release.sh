#!/usr/bin/env bash
# Checks scripts/release: two releases of the same sources, built in two folders of different paths
# at different times, must be the same bytes; the archive holds what a user needs, with every
# program's version resource carrying the build's version; and the programs run from the unpacked
# archive. They run under the 32-bit runner (cmake/wine32-run) when it works here, else the win64
# archive runs under 64-bit Wine, and the output says so.
#   Usage: tests/release/check-release.sh            (about 5 minutes on 2 cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)

fail() {
  echo "check-release: FAIL: $*" >&2
  exit 1
}

# --- Inside the Wine session (scripts/wine-session): run the unpacked programs. ---------------------
if [ "${1:-}" = --run-inside ]; then
  runner=$2 dir=$3 expected=$4 work=$5
  "$runner" "$dir/lstconv.exe" --version >"$work/version.out" 2>"$work/version.err" ||
    fail "lstconv.exe --version exited $? ($(cat "$work/version.err"))"
  seen=$(tr -d '\r' <"$work/version.out")
  [ "$seen" = "lstconv $expected (Halvex Backup 5)" ] ||
    fail "lstconv.exe --version printed \"$seen\", expected \"lstconv $expected (Halvex Backup 5)\""
  echo "check-release: lstconv.exe --version: $seen"

  "$runner" "$dir/convert.exe" </dev/null >"$work/convert.out" 2>&1 &
  convert=$!
  shown=
  for _ in $(seq 1 600); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Convert utility"'; then shown=yes; break; fi
    kill -0 "$convert" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$shown" ]; then
    kill "$convert" 2>/dev/null || true
    rc=0
    wait "$convert" || rc=$?
    fail "convert.exe showed no \"Convert utility\" window within 60 s (exit $rc): $(cat "$work/convert.out")"
  fi
  # taskkill without /f posts WM_CLOSE to the program's windows, as closing the window does. Once,
  # under heavy load, a first request went unanswered, so it is asked again every 3 s.
  for _ in $(seq 1 10); do
    "$WINELOADER" taskkill /im convert.exe </dev/null >>"$work/taskkill.out" 2>&1 || true
    for _ in $(seq 1 30); do
      kill -0 "$convert" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  if kill -0 "$convert" 2>/dev/null; then
    kill "$convert" 2>/dev/null || true
    fail "convert.exe did not end within 30 s of being asked to close: $(tr '\r\n' '  ' <"$work/taskkill.out")"
  fi
  rc=0
  wait "$convert" || rc=$?
  [ "$rc" = 0 ] || fail "convert.exe exited $rc after its window was closed"
  echo "check-release: convert.exe showed its window and ended with 0 when it was closed"
  exit 0
fi

start=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/check-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}

programs=(convert.exe svcsetup.exe legacysetup.exe lstconv.exe)

# One release build: SOURCE BUILD OUT [ARCH].
release() {
  local log=$work/release-$(basename "$2")-${4:-win32}.log
  if ! SOURCE_DATE_EPOCH=$epoch "$1/scripts/release" "${4:-win32}" --build-dir "$2" --out-dir "$3" >"$log" 2>&1; then
    cat "$log" >&2
    fail "scripts/release ${4:-win32} failed in $1"
  fi
}

# The first build uses the sources where they are; the second a copy of them under another path
# (the files git would see, committed or not), with a build folder of another name.
echo "check-release: first release build (win32)"
release "$src" "$work/one/build" "$work/one/dist"
mkdir -p "$work/two/elsewhere/src"
git -C "$src" ls-files -z --cached --others --exclude-standard |
  (cd "$src" && tar --null -T - -cf -) | tar -C "$work/two/elsewhere/src" -xf -
echo "check-release: second release build (win32), sources and build folder elsewhere ($((SECONDS - start)) s)"
release "$work/two/elsewhere/src" "$work/two/other-build-folder" "$work/two/dist"
echo "check-release: both built ($((SECONDS - start)) s)"

# --- The same bytes. ---------------------------------------------------------------------------------
version_header=$work/one/build/generated/HalvexVersion.h
define() { sed -n "s/^#define $1 \"\\(.*\\)\"\$/\\1/p" "$version_header"; }
version=$(define HALVEX_VERSION_TEXT)
[ -n "$version" ] || fail "no HALVEX_VERSION_TEXT in $version_header"
archive=halvex-utilities-$version-win32.zip
[ -f "$work/one/dist/$archive" ] || fail "scripts/release wrote no $archive: $(ls "$work/one/dist")"

differ=
for built in convert/window/convert.exe svcsetup/svcsetup.exe legacysetup/legacysetup.exe lstconv/lstconv.exe; do
  p=$(basename "$built")
  a=$work/one/build/$built b=$work/two/other-build-folder/$built
  if ! cmp -s "$a" "$b"; then
    differ=yes
    echo "check-release: $p differs between the builds; header fields that differ:" >&2
    diff <(i686-w64-mingw32-objdump -p "$a" | grep -v -e "$work" -e '^$') \
      <(i686-w64-mingw32-objdump -p "$b" | grep -v -e "$work" -e '^$') | head -n 20 >&2 || true
  fi
done
cmp -s "$work/one/dist/$archive" "$work/two/dist/$archive" || differ=yes
cmp -s "$work/one/dist/SHA256SUMS" "$work/two/dist/SHA256SUMS" || differ=yes
[ -z "$differ" ] || fail "two releases of the same sources differ: $(cat "$work/one/dist/SHA256SUMS" "$work/two/dist/SHA256SUMS" | tr '\n' ' ')"
(cd "$work/one/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match $archive"
echo "check-release: the two archives, SHA256SUMS and all four programs are identical"
cat "$work/one/dist/SHA256SUMS"

# --- What the archive holds. ---------------------------------------------------------------------------
# Checks an unpacked archive: its entries, the README's line ends, and for each program: no build
# folder named in it, no DLL of the compiler's run-time to go beside it, and its version resource.
check_unpacked() {
  local dir=$1 arch=$2 objdump=$3 expected_entries entries p rc want numbers
  expected_entries="README.txt convert.exe legacysetup.exe lstconv.exe svcsetup.exe"
  [ -f "$src/LICENSE" ] && expected_entries="LICENSE $expected_entries"
  entries=$(ls "$dir" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
  [ "$entries" = "$(tr ' ' '\n' <<<"$expected_entries" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" ] ||
    fail "$arch archive holds \"$entries\", expected \"$expected_entries\""
  if tr -d '\r' <"$dir/README.txt" | cmp -s - "$dir/README.txt" ||
    [ "$(grep -c $'\r$' "$dir/README.txt")" != "$(wc -l <"$dir/README.txt")" ]; then
    fail "README.txt in the $arch archive does not end every line with CR LF"
  fi
  for p in "${programs[@]}"; do
    if strings -a "$dir/$p" | grep -q -e "$work" -e "$src"; then
      fail "$p ($arch) names a build folder: $(strings -a "$dir/$p" | grep -e "$work" -e "$src" | head -n 3)"
    fi
    if "$objdump" -p "$dir/$p" | grep -i -q 'DLL Name: lib'; then
      fail "$p ($arch) needs a DLL of the compiler's run-time: $("$objdump" -p "$dir/$p" | grep -i 'DLL Name: lib' | tr '\n' ' ')"
    fi
    case $p in
      svcsetup.exe | legacysetup.exe) want=$(define HALVEX_SETUP_VERSION_RESOURCE_TEXT) ;;
      *) want=$(define HALVEX_VERSION_RESOURCE_TEXT) ;;
    esac
    # windres reads the resource section of a finished program back as a resource script.
    x86_64-w64-mingw32-windres -i "$dir/$p" -O rc >"$work/$p.rc" || fail "windres cannot read the resources of $p ($arch)"
    numbers=${want//./, }
    grep -q "^ FILEVERSION $numbers\$" "$work/$p.rc" || fail "$p ($arch): FILEVERSION is not $numbers: $(grep FILEVERSION "$work/$p.rc")"
    grep -q "^ PRODUCTVERSION $numbers\$" "$work/$p.rc" || fail "$p ($arch): PRODUCTVERSION is not $numbers"
    grep -q "VALUE \"FileVersion\", \"$want\"" "$work/$p.rc" || fail "$p ($arch): FileVersion is not \"$want\""
    grep -q "VALUE \"ProductVersion\", \"$want\"" "$work/$p.rc" || fail "$p ($arch): ProductVersion is not \"$want\""
    grep -q "VALUE \"OriginalFilename\", \"$p\"" "$work/$p.rc" || fail "$p ($arch): OriginalFilename is not \"$p\""
    echo "check-release: $p ($arch): version resource $want"
  done
}

mkdir -p "$work/unpacked-win32"
unzip -q "$work/one/dist/$archive" -d "$work/unpacked-win32"
check_unpacked "$work/unpacked-win32" win32 i686-w64-mingw32-objdump
echo "check-release: the archive holds the four programs and README.txt; release version $version"

# --- Running the programs from the archive. -----------------------------------------------------------
win32_build=$src/build/win32
runner=
if [ ! -x "$src/cmake/wine32-run" ]; then
  why="there is no cmake/wine32-run"
elif ! "$src/cmake/wine32-run" --check >"$work/wine32-check.log" 2>&1; then
  why="cmake/wine32-run --check failed: $(tail -n 1 "$work/wine32-check.log")"
elif [ ! -f "$win32_build/CMakeCache.txt" ]; then
  why="there is no win32 build in $win32_build for cmake/wine32-run to work in"
else
  runner=$src/cmake/wine32-run
fi

if [ -n "$runner" ]; then
  # cmake/wine32-run takes its prefix and its emulation helper from the build tree above the
  # program, so the archive is unpacked again inside the win32 build.
  run_dir=$(mktemp -d "$win32_build/release-check.XXXXXX")
  trap 'rm -rf "$work" "$run_dir"' EXIT
  unzip -q "$work/one/dist/$archive" -d "$run_dir"
  session_build=$win32_build
  echo "check-release: running the 32-bit programs from the archive under cmake/wine32-run"
else
  echo "check-release: NOTE: the 32-bit programs are not run: $why."
  echo "check-release: building the win64 archive instead and running it under 64-bit Wine ($((SECONDS - start)) s)"
  release "$src" "$work/win64/build" "$work/win64/dist" win64
  mkdir -p "$work/unpacked-win64"
  unzip -q "$work/win64/dist/halvex-utilities-$version-win64.zip" -d "$work/unpacked-win64"
  check_unpacked "$work/unpacked-win64" win64 x86_64-w64-mingw32-objdump
  runner=$src/cmake/wine-run
  run_dir=$work/unpacked-win64
  # The win64 test build's prefix.
  session_build=$src/build/win64
  mkdir -p "$session_build"
fi
# One Wine session with its own display for both programs.
DISPLAY= "$src/scripts/wine-session" "$session_build" "$here/check-release.sh" --run-inside "$runner" "$run_dir" "$version" "$work" ||
  fail "the programs from the archive did not run as expected"
echo "check-release: passed ($((SECONDS - start)) s)"
