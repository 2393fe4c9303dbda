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

# Creates the template prefix once: booted, and with Managed=N so that closing a window under plain
# Xvfb does not stall 2 s waiting for a window manager.
wine_make_template() {
  local t=$1
  [ -f "$t/.halvex-ready" ] && return 0
  rm -rf "$t"; mkdir -p "$t"
  WINEPREFIX=$t "$WINELOADER" wineboot -i </dev/null >/dev/null 2>&1
  WINEPREFIX=$t "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  WINEPREFIX=$t wineserver -w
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
