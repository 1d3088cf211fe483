# Sourced by the tools: the Wine prefix of a build tree and the virtual display.
# Expects $build to name the build folder.
export WINEPREFIX="$build/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
HB_XVFB_ARGS="-screen 0 1024x768x24"

# A prefix first created without a display can never open windows, so it is made under Xvfb.
hb_ensure_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    xvfb-run -a -s "$HB_XVFB_ARGS" sh -c 'wineboot -i </dev/null >/dev/null 2>&1; wineserver -w'
  fi
}
