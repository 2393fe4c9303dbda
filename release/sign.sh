# shellcheck shell=bash
# Authenticode signing of the release programs with osslsigncode; sourced by scripts/release.
# sign_check runs before the build, so that a certificate that cannot sign costs no build and leaves
# nothing in the output folder; sign_program then signs one program into a new file. The signing
# time is SOURCE_DATE_EPOCH, so that an RSA key (whose PKCS#1 v1.5 signatures are deterministic)
# signs the same commit into the same bytes.

sign_fail() {
  echo "release: $*" >&2
  exit 1
}

# The password goes to openssl and osslsigncode through a pipe, never on a command line, where any
# user of the machine could read it.
sign_password_pipe() { printf '%s\n' "$sign_password"; }

# sign_check CERT PASSWORD_FILE: reads the password (from PASSWORD_FILE if given, else from
# HALVEX_SIGN_PASSWORD) and checks that CERT is a PKCS#12 file that opens with it and holds a
# certificate that may sign code and is valid now. Without a time stamp, Windows checks the
# certificate against the current time, not against the signing time the signature states.
sign_check() {
  sign_cert=$1
  local password_file=$2 err reason leaf eku usage key not_before not_after subject
  if [ -n "$password_file" ]; then
    [ -f "$password_file" ] || sign_fail "password file $password_file: no such file"
    [ -r "$password_file" ] || sign_fail "password file $password_file: cannot be read"
    sign_password=
    # The first line; a CR left by a Windows editor is not part of the password.
    IFS= read -r sign_password <"$password_file" || true
    sign_password=${sign_password%$'\r'}
  elif [ -n "${HALVEX_SIGN_PASSWORD+set}" ]; then
    sign_password=$HALVEX_SIGN_PASSWORD
  else
    sign_fail "--sign $sign_cert: no password; give --sign-password-file FILE or set HALVEX_SIGN_PASSWORD"
  fi

  [ -e "$sign_cert" ] || sign_fail "certificate $sign_cert: no such file"
  [ -f "$sign_cert" ] || sign_fail "certificate $sign_cert: not a file"
  [ -r "$sign_cert" ] || sign_fail "certificate $sign_cert: cannot be read (permission denied)"
  err=$(mktemp)
  # -legacy also opens files encrypted the old way (RC2, 3DES), as many exported .pfx files are.
  if ! leaf=$(openssl pkcs12 -legacy -in "$sign_cert" -passin file:<(sign_password_pipe) -nokeys -clcerts 2>"$err"); then
    if grep -q 'invalid password' "$err"; then
      rm -f "$err"
      sign_fail "certificate $sign_cert: wrong password"
    fi
    # openssl's reason is the sixth field of its first error line.
    reason=$(awk -F: '/:error:/ { print $6; exit }' "$err")
    rm -f "$err"
    sign_fail "certificate $sign_cert: not a PKCS#12 (.pfx, .p12) file, or a damaged one (openssl: ${reason:-no reason given})"
  fi
  rm -f "$err"
  grep -q 'BEGIN CERTIFICATE' <<<"$leaf" || sign_fail "certificate $sign_cert: holds no certificate with its private key"
  subject=$(openssl x509 -noout -subject -nameopt oneline <<<"$leaf")
  subject=${subject#subject=}

  # A certificate that names its uses must name code signing; one that names none may do anything.
  eku=$(openssl x509 -noout -ext extendedKeyUsage <<<"$leaf" | sed -n '2,$s/^ *//p')
  if [ -n "$eku" ] && ! grep -q -E '(^|, )(Code Signing|Any Extended Key Usage)(,|$)' <<<"$eku"; then
    sign_fail "certificate $sign_cert ($subject) is not for code signing: its extended key usage is $eku"
  fi
  usage=$(openssl x509 -noout -ext keyUsage <<<"$leaf" | sed -n '2,$s/^ *//p')
  if [ -n "$usage" ] && ! grep -q 'Digital Signature' <<<"$usage"; then
    sign_fail "certificate $sign_cert ($subject) may not sign: its key usage is $usage"
  fi

  not_before=$(openssl x509 -noout -startdate -dateopt iso_8601 <<<"$leaf")
  not_before=${not_before#notBefore=}
  not_after=$(openssl x509 -noout -enddate -dateopt iso_8601 <<<"$leaf")
  not_after=${not_after#notAfter=}
  openssl x509 -noout -checkend 0 <<<"$leaf" >/dev/null ||
    sign_fail "certificate $sign_cert ($subject) expired on $not_after"
  [ "$(date -u -d "$not_before" +%s)" -le "$(date -u +%s)" ] ||
    sign_fail "certificate $sign_cert ($subject) is not valid before $not_before"

  key=$(openssl x509 -noout -text <<<"$leaf" | sed -n 's/^ *Public Key Algorithm: *//p')
  echo "release: signing as $subject, with a certificate valid until $not_after"
  if [ "$key" != rsaEncryption ]; then
    echo "release: note: the key is $key, not RSA: its signatures differ at each run, so the signed release is not reproducible"
  fi
}

# sign_program IN OUT [TIMESTAMP_URL]: signs IN into OUT, SHA-256, dated SOURCE_DATE_EPOCH.
sign_program() {
  local in=$1 out=$2 timestamp=${3:-} log stamp=()
  [ -z "$timestamp" ] || stamp=(-ts "$timestamp")
  rm -f "$out"
  if ! log=$(osslsigncode sign -pkcs12 "$sign_cert" -readpass <(sign_password_pipe) -h sha256 \
    -time "$SOURCE_DATE_EPOCH" "${stamp[@]}" -in "$in" -out "$out" 2>&1); then
    rm -f "$out"
    sign_fail "signing $(basename "$in") with $sign_cert failed: $(grep -v -e '^$' -e '^Failed$' <<<"$log" | head -n 3 | tr '\n' ' ')"
  fi
}
