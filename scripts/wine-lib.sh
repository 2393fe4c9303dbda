# Shell functions for running the win64 build under 64-bit Wine; sourced by cmake/wine-run and scripts.
# The `wine` wrapper may pick the 32-bit loader, which this kernel cannot run, so we call wine64's loader.

wine_loader() {
  local w
  for w in /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64; do
    [ -x "$w" ] && { echo "$w"; return 0; }
  done
  w=$(dpkg -L wine64 2>/dev/null | grep 'lib/wine/wine64$' | head -n 1)
  [ -n "$w" ] && [ -x "$w" ] && { echo "$w"; return 0; }
  echo "wine-lib: the 64-bit Wine loader was not found (is the wine64 package installed?)" >&2
  return 1
}

wine_setup_env() {
  WINELOADER=$(wine_loader) || return 1
  export WINELOADER
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
  # Wine takes the ANSI code page from the locale: 1252, which cannot spell the Polish and Japanese
  # names the tests use, whatever locale the machine was set up with. C.UTF-8 is built into the C
  # library, so it exists on every machine; a locale that is not installed falls back to C, and Wine
  # then reads Unix arguments and file names one character per byte.
  # A test that chooses its system code page or user locale says so in HALVEX_WINE_LANG (LANG, so
  # LC_CTYPE: the system locale and GetACP) and HALVEX_WINE_LC_MESSAGES (the user locale); both
  # must name locales that scripts/install-deps generates. Nothing else from the caller's locale
  # comes through.
  export LANG=${HALVEX_WINE_LANG:-C.UTF-8}
  unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
  if [ -n "${HALVEX_WINE_LC_MESSAGES:-}" ]; then export LC_MESSAGES=$HALVEX_WINE_LC_MESSAGES; fi
}

# The build directory that holds a given path (the folder with CMakeCache.txt).
find_build_dir() {
  local d
  d=$(cd "$(dirname "$1")" && pwd)
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return 0; }
    d=$(dirname "$d")
  done
  return 1
}

# Creates the template prefix once: booted, with Managed=N so that closing a window under plain
# Xvfb does not stall 2 s waiting for a window manager, and with Wine's Marlett font.
wine_make_template() {
  local t=$1
  [ -f "$t/.halvex-ready" ] && return 0
  rm -rf "$t"; mkdir -p "$t"
  WINEPREFIX=$t "$WINELOADER" wineboot -i </dev/null >/dev/null 2>&1
  WINEPREFIX=$t "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  WINEPREFIX=$t wineserver -w
  # Debian's Wine 8 does not load the fonts of its own data folder, only those of the prefix's Fonts
  # folder and fontconfig's: without Marlett the caption buttons are drawn as letters ("r" for
  # close). Only Marlett is copied, so that every other text keeps the font the tests measured.
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then cp /usr/share/wine/fonts/marlett.ttf "$t/drive_c/windows/Fonts/"; fi
  touch "$t/.halvex-ready"
}

# Makes sure the prefix exists, copying it from the template beside it; safe for parallel callers.
wine_prefix_ensure() {
  local p=$1 dir
  [ -f "$p/.halvex-ready" ] && return 0
  dir=$(dirname "$p")
  mkdir -p "$dir"
  (
    flock 9
    if [ ! -f "$p/.halvex-ready" ]; then
      wine_make_template "$dir/template"
      rm -rf "$p"; cp -a "$dir/template" "$p"
    fi
  ) 9>"$dir/.lock"
}

# --- The 32-bit (i686) build: 32-bit Wine emulated by qemu-user --------------------------------
# This kernel cannot run 32-bit code, so every 32-bit Wine process goes through qemu-i386, which
# binfmt_misc starts for any i386 ELF file. The registration is machine-wide: each run takes a
# reference (a file named by its PID) and the last one to leave removes it again.

wine32_binfmt=/proc/sys/fs/binfmt_misc
wine32_users=${TMPDIR:-/tmp}/halvex-wine32-users

# The entry is named after the reference folder's identity: a chroot with its own /tmp (a fresh-root
# CI run) keeps its own references, so it gets an entry of its own that it alone may remove.
wine32_entry() {
  echo "halvex-qemu-i386-$(stat -c %d-%i "$wine32_users")"
}

# qemu-i386 of version 10 or later: older ones take a minute of CPU to start each Wine process.
wine32_qemu() {
  local q major
  q=$(command -v qemu-i386) || { echo "wine32: qemu-i386 is not installed (scripts/install-deps installs it)" >&2; return 1; }
  major=$("$q" --version | sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p')
  if [ -z "$major" ] || [ "$major" -lt 10 ]; then
    echo "wine32: $q is qemu ${major:-of unknown version}; the 32-bit runs need qemu-user 10 or later" >&2
    return 1
  fi
  echo "$q"
}

wine32_loader() {
  local w=/usr/lib/wine/wine
  [ -x "$w" ] || w=$(dpkg -L wine32 2>/dev/null | grep 'lib/wine/wine$' | head -n 1)
  [ -n "$w" ] && [ -x "$w" ] || { echo "wine32: the 32-bit Wine loader is missing (package wine32:i386)" >&2; return 1; }
  echo "$w"
}

# Drops the references of runs that died without releasing theirs.
wine32_prune_users() {
  local f
  for f in "$wine32_users"/*; do
    [ -e "$f" ] || continue
    kill -0 "${f##*/}" 2>/dev/null || rm -f "$f"
  done
}

# Takes a reference for process $1, mounting binfmt_misc and registering qemu when needed.
wine32_acquire() {
  local owner=$1 qemu
  qemu=$(wine32_qemu) || return 1
  mkdir -p "$wine32_users"
  local entry
  entry=$(wine32_entry)
  (
    flock -w 60 9 || { echo "wine32: waited 60 s for $wine32_users.lock" >&2; exit 1; }
    if ! mountpoint -q "$wine32_binfmt" && ! mount -t binfmt_misc binfmt_misc "$wine32_binfmt" 2>/dev/null; then
      echo "wine32: cannot mount binfmt_misc on $wine32_binfmt (root is needed, and a kernel with binfmt_misc);" \
        "32-bit programs cannot be run here" >&2
      exit 1
    fi
    if [ ! -e "$wine32_binfmt/$entry" ]; then
      # The i386 ELF magic and mask of qemu's own binfmt configuration. F opens qemu now, so the
      # registration holds wherever it is later used; P passes the program's own argv[0] on.
      local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
      local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
      if ! printf ':%s:M::%s:%s:%s:OPF' "$entry" "$magic" "$mask" "$qemu" >"$wine32_binfmt/register" 2>/dev/null; then
        echo "wine32: binfmt_misc refused to register $qemu for i386 programs; 32-bit programs cannot be run here" >&2
        exit 1
      fi
    fi
    wine32_prune_users
    touch "$wine32_users/$owner"
  ) 9>"$wine32_users.lock"
}

# Gives back the reference of process $1; the last one out removes the registration.
wine32_release() {
  local owner=$1 entry
  entry=$(wine32_entry) || return 0
  (
    flock -w 60 9 || exit 1
    rm -f "$wine32_users/$owner"
    wine32_prune_users
    if [ -z "$(ls -A "$wine32_users" 2>/dev/null)" ] && [ -e "$wine32_binfmt/$entry" ]; then
      echo -1 >"$wine32_binfmt/$entry" 2>/dev/null || true
    fi
  ) 9>"$wine32_users.lock"
}

# The environment of a 32-bit run: the 64-bit loader starts the program (Wine then execs its 32-bit
# loader, which binfmt hands to qemu) and only the emulated processes get the trap-number fix.
wine32_setup_env() {
  local trapno=$1
  wine_setup_env || return 1
  wine32_loader >/dev/null || return 1
  [ -f "$trapno" ] || { echo "wine32: $trapno is missing (it is built with the win32 preset)" >&2; return 1; }
  export QEMU_SET_ENV=LD_PRELOAD=$trapno
}
