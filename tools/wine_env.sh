# Sourced (bash): the environment for running the Windows build's programs under wine.
#
#   . tools/wine_env.sh          # creates what is missing, exports the variables
#   wine build/windows/src/quillan-cli.exe --version
#   quillan_wine_stop            # ends this prefix's wineserver
#
# Wine takes the ANSI code page from the Unix locale, so programs run under zh_CN.UTF-8 (code
# page 936), compiled once into a private folder (LOCPATH) so that /etc stays as it is. The
# 64-bit prefix is made once, under that locale, and kept for later runs. Both live under
# build/wine/. QUILLAN_WINE_PREFIX_NAME picks a prefix of one's own (default "default"), so
# that two runs at once do not share a wineserver that one of them ends.

quillan_wine_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUILLAN_WINE_DIR="${QUILLAN_WINE_DIR:-$quillan_wine_root/build/wine}"

quillan_wine_setup() {
  local name="${QUILLAN_WINE_PREFIX_NAME:-default}"
  if ! command -v wine >/dev/null 2>&1; then
    echo "wine_env.sh: wine is not installed (apt-get install wine wine64)" >&2
    return 1
  fi
  mkdir -p "$QUILLAN_WINE_DIR" || return 1
  export LOCPATH="$QUILLAN_WINE_DIR/locale"
  export WINEPREFIX="$QUILLAN_WINE_DIR/prefix-$name"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # One creator at a time: another run may be sourcing this at the same moment.
  # (LC_ALL too, as it overrides LANG; both only once the locale exists.)
  (
    flock 9
    if [ ! -e "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ]; then
      mkdir -p "$LOCPATH"
      # localedef answers 1 for warnings about the locale's sources; the files are written.
      localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" 2>/dev/null
      if [ ! -e "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ]; then
        echo "wine_env.sh: cannot compile the zh_CN.UTF-8 locale (apt-get install locales)" >&2
        exit 1
      fi
    fi
    # The prefix is made under the locale, else message boxes show Chinese as boxes.
    { export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8; } 2>/dev/null
    if [ ! -e "$WINEPREFIX/.quillan-ready" ]; then
      echo "wine_env.sh: creating the wine prefix $WINEPREFIX (once; about 20 s)" >&2
      rm -rf "$WINEPREFIX"
      wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.quillan-ready"
      if [ ! -e "$WINEPREFIX/.quillan-ready" ]; then
        echo "wine_env.sh: wineboot could not create $WINEPREFIX" >&2
        exit 1
      fi
    fi
  ) 9>"$QUILLAN_WINE_DIR/.lock" || return 1
  # (bash itself cannot load the private locale and would say so.)
  { export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8; } 2>/dev/null
}

# Ends the wineserver of this prefix (never any other), and waits until it is gone. A server
# that is already gone is no failure (callers may run with set -e, as an EXIT trap too).
quillan_wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  return 0
}

quillan_wine_setup
