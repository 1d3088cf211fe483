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
  # These machines have no sound card: Wine's sound driver is switched off, so that its probing
  # (which has crashed a test process at exit) takes no part; programs see no sound devices.
  if [ ! -f "$WINEPREFIX/.hb-no-audio" ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f </dev/null >/dev/null 2>&1 &&
      wineserver -w && touch "$WINEPREFIX/.hb-no-audio"
  fi
  # A fresh prefix has no printer (no 32-bit CUPS): a PostScript printer on the FILE: port becomes
  # the default, so that printing and print preview can be tested. The tool comes with the build.
  if [ ! -f "$WINEPREFIX/.hb-printer" ] && [ -f "$build/bin/hb_add_test_printer.exe" ]; then
    wine "$build/bin/hb_add_test_printer.exe" </dev/null >/dev/null 2>&1 &&
      wineserver -w && touch "$WINEPREFIX/.hb-printer"
  fi
}
