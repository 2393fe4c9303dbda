#!/usr/bin/env bash
# Checks scripts/release: two releases of the same sources, built in two folders of different paths
# at different times, must be the same bytes; the archive holds what a user needs, with every
# program's version resource carrying the build's version; signed with a throwaway certificate, the
# two builds again give one archive, whose signatures verify, while certificates that cannot sign are
# refused; and the programs, unsigned and signed, run from the unpacked archives. They run under the
# 32-bit runner (cmake/wine32-run) when it works here, else the win64 archives run under 64-bit Wine,
# and the output says so.
#   Usage: tests/release/check-release.sh            (about 5 minutes on 2 cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)

fail() {
  echo "check-release: FAIL: $*" >&2
  exit 1
}

# --- Inside the Wine session (scripts/wine-session): run the unpacked programs. ---------------------
# RUNNER VERSION then pairs of DIR WORK: each unpacked archive's programs, one after the other.
if [ "${1:-}" = --run-inside ]; then
  runner=$2 expected=$3
  shift 3
  while [ $# -ge 2 ]; do
    "$0" --run-one "$runner" "$1" "$expected" "$2" || exit 1
    shift 2
  done
  exit 0
fi
if [ "${1:-}" = --run-one ]; then
  runner=$2 dir=$3 expected=$4 work=$5
  echo "check-release: running the programs in $dir"
  "$runner" "$dir/lstconv.exe" --version >"$work/version.out" 2>"$work/version.err" ||
    fail "lstconv.exe --version exited $? ($(cat "$work/version.err"))"
  seen=$(tr -d '\r' <"$work/version.out")
  [ "$seen" = "lstconv $expected (Halvex Backup 5)" ] ||
    fail "lstconv.exe --version printed \"$seen\", expected \"lstconv $expected (Halvex Backup 5)\""
  echo "check-release: lstconv.exe --version: $seen"

  # Deadlines on the clock, not counts of tries: on a loaded machine one xwininfo or taskkill takes
  # seconds, and an emulated window program many. Generous: they cost nothing when it is prompt.
  "$runner" "$dir/convert.exe" </dev/null >"$work/convert.out" 2>&1 &
  convert=$!
  shown=
  deadline=$((SECONDS + 180))
  while [ $SECONDS -lt $deadline ]; do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Convert utility"'; then shown=yes; break; fi
    kill -0 "$convert" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$shown" ]; then
    kill "$convert" 2>/dev/null || true
    rc=0
    wait "$convert" || rc=$?
    fail "convert.exe showed no \"Convert utility\" window within 180 s (exit $rc): $(cat "$work/convert.out")"
  fi
  # taskkill without /f posts WM_CLOSE to the program's windows, as closing the window does. Once,
  # under heavy load, a first request went unanswered, so it is asked again every 3 s.
  deadline=$((SECONDS + 120))
  while kill -0 "$convert" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    "$WINELOADER" taskkill /im convert.exe </dev/null >>"$work/taskkill.out" 2>&1 || true
    asked=$((SECONDS + 3))
    while kill -0 "$convert" 2>/dev/null && [ $SECONDS -lt $asked ]; do sleep 0.1; done
  done
  if kill -0 "$convert" 2>/dev/null; then
    kill "$convert" 2>/dev/null || true
    fail "convert.exe did not end within 120 s of being asked to close: $(tr '\r\n' '  ' <"$work/taskkill.out")"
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

# One release: SOURCE BUILD OUT [ARCH [OPTION...]].
release() {
  local log
  log=$(mktemp "$work/release-$(basename "$2")-${4:-win32}.XXXX.log")
  if ! SOURCE_DATE_EPOCH=$epoch "$1/scripts/release" "${4:-win32}" --build-dir "$2" --out-dir "$3" "${@:5}" >"$log" 2>&1; then
    cat "$log" >&2
    fail "scripts/release ${4:-win32} ${*:5} failed in $1"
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

# --- Signing. -----------------------------------------------------------------------------------------
# A throwaway CA, made here, and one RSA key under four certificates: one for code signing, one for
# web servers only, one that has expired and one not valid yet, each in a PKCS#12 file with the same
# password.
sign_start=$SECONDS
pki=$work/pki
mkdir -p "$pki"
password="release check pass"
printf '%s\n' "$password" >"$pki/password"
printf '%s\n' "not $password" >"$pki/wrong-password"
cat >"$pki/ca.cnf" <<'CONFIG'
[ca]
default_ca = check
[check]
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
[codesign]
basicConstraints = critical,CA:false
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
[server]
basicConstraints = critical,CA:false
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
CONFIG
if ! (
  cd "$pki" && : >index.txt && echo 01 >serial &&
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Halvex release check CA" \
      -addext basicConstraints=critical,CA:true -addext keyUsage=critical,keyCertSign,cRLSign &&
    openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Halvex release check signer" &&
    while read -r name extensions from until; do
      openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -extensions "$extensions" -startdate "$from" \
        -enddate "$until" -notext -in signer.csr -out "$name.pem" &&
        openssl pkcs12 -export -inkey signer.key -in "$name.pem" -certfile ca.pem -passout file:password -out "$name.p12" ||
        exit 1
    done <<<"signer codesign 20200101000000Z 20991231000000Z
server server 20200101000000Z 20991231000000Z
expired codesign 20200101000000Z 20210101000000Z
future codesign 20900101000000Z 20991231000000Z"
) >"$pki/openssl.log" 2>&1; then
  cat "$pki/openssl.log" >&2
  fail "openssl could not make the test certificates"
fi

# The two builds above signed, some seconds apart: the password once from a file, once from the
# environment.
signing=(--reuse-build --sign "$pki/signer.p12")
release "$src" "$work/one/build" "$work/one/signed" win32 "${signing[@]}" --sign-password-file "$pki/password"
HALVEX_SIGN_PASSWORD=$password release "$work/two/elsewhere/src" "$work/two/other-build-folder" "$work/two/signed" win32 "${signing[@]}"
cmp -s "$work/one/signed/$archive" "$work/two/signed/$archive" && cmp -s "$work/one/signed/SHA256SUMS" "$work/two/signed/SHA256SUMS" ||
  fail "two signed releases of the same sources differ: $(cat "$work/one/signed/SHA256SUMS" "$work/two/signed/SHA256SUMS" | tr '\n' ' ')"
(cd "$work/one/signed" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the signed $archive"
! cmp -s "$work/one/signed/$archive" "$work/one/dist/$archive" || fail "the signed $archive is the same as the unsigned one"
echo "check-release: two signed releases are identical"
cat "$work/one/signed/SHA256SUMS"

mkdir -p "$work/signed-win32"
unzip -q "$work/one/signed/$archive" -d "$work/signed-win32"
check_unpacked "$work/signed-win32" "win32, signed" i686-w64-mingw32-objdump
signing_time=$(date -u -d "@$epoch" '+%b %e %H:%M:%S %Y GMT')
for p in "${programs[@]}"; do
  osslsigncode verify -CAfile "$pki/ca.pem" -in "$work/signed-win32/$p" >"$work/verify-$p.log" 2>&1 ||
    fail "osslsigncode verify rejects the signed $p: $(grep -i -e fail -e error -e mismatch "$work/verify-$p.log" | head -n 3 | tr '\n' ' ')"
  grep -q 'Message digest algorithm *: SHA256' "$work/verify-$p.log" || fail "$p is not signed with SHA-256"
  grep -q "Signing time: $signing_time" "$work/verify-$p.log" ||
    fail "$p: the signing time is not SOURCE_DATE_EPOCH, $signing_time: $(grep 'Signing time' "$work/verify-$p.log")"
  echo "check-release: osslsigncode verify accepts the signed $p"
done
# One byte changed in the code of a signed program.
cp "$work/signed-win32/lstconv.exe" "$work/changed.exe"
python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[len(b) // 3] ^= 1; open(sys.argv[1], "wb").write(b)' "$work/changed.exe"
if osslsigncode verify -CAfile "$pki/ca.pem" -in "$work/changed.exe" >"$work/verify-changed.log" 2>&1; then
  fail "osslsigncode verify accepts the signed lstconv.exe with one byte changed"
fi
grep -q MISMATCH "$work/verify-changed.log" ||
  fail "osslsigncode verify rejects the changed lstconv.exe, but not for its digest: $(tail -n 3 "$work/verify-changed.log" | tr '\n' ' ')"
echo "check-release: with one byte changed, verification fails"

# Certificates that cannot sign: each is refused with its reason, and nothing is written.
mkdir -p "$work/refused"
while IFS='|' read -r what cert password_file expected; do
  refused=$work/refused/${what// /-}
  if SOURCE_DATE_EPOCH=$epoch "$src/scripts/release" --build-dir "$work/one/build" --out-dir "$refused" --reuse-build \
    --sign "$cert" --sign-password-file "$password_file" >"$refused.log" 2>&1; then
    fail "scripts/release signed with $what ($cert)"
  fi
  grep -q -F "$cert" "$refused.log" && grep -q -F "$expected" "$refused.log" ||
    fail "scripts/release with $what did not name $cert and say \"$expected\": $(cat "$refused.log")"
  [ -z "$(ls -A "$refused" 2>/dev/null)" ] || fail "scripts/release with $what wrote into its output folder: $(ls -A "$refused")"
  echo "check-release: $what: $(tail -n 1 "$refused.log")"
done <<CASES
a missing certificate|$pki/none.p12|$pki/password|no such file
a file that is no certificate|$pki/ca.pem|$pki/password|not a PKCS#12
a wrong password|$pki/signer.p12|$pki/wrong-password|wrong password
a certificate for web servers|$pki/server.p12|$pki/password|not for code signing
an expired certificate|$pki/expired.p12|$pki/password|expired on
a certificate not valid yet|$pki/future.p12|$pki/password|not valid before
CASES
echo "check-release: signing checked ($((SECONDS - sign_start)) s)"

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
  signed_run_dir=$run_dir/signed
  unzip -q "$work/one/signed/$archive" -d "$signed_run_dir"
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
  release "$src" "$work/win64/build" "$work/win64/signed" win64 "${signing[@]}" --sign-password-file "$pki/password"
  signed_run_dir=$work/signed-win64
  unzip -q "$work/win64/signed/halvex-utilities-$version-win64.zip" -d "$signed_run_dir"
  # The win64 test build's prefix.
  session_build=$src/build/win64
  mkdir -p "$session_build"
fi
# One Wine session with its own display for the programs of both archives, unsigned and signed.
run_start=$SECONDS
mkdir -p "$work/signed-run"
DISPLAY= "$src/scripts/wine-session" "$session_build" "$here/check-release.sh" --run-inside "$runner" "$version" \
  "$run_dir" "$work" "$signed_run_dir" "$work/signed-run" ||
  fail "the programs from the archives did not run as expected"
echo "check-release: the unsigned and the signed programs ran ($((SECONDS - run_start)) s)"
echo "check-release: passed ($((SECONDS - start)) s)"
