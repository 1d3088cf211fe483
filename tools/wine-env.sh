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
  # Without a window manager Wine waits about two seconds for it whenever an activated top-level
  # window is destroyed; windows that Wine does not hand to a window manager go at once.
  if [ ! -f "$WINEPREFIX/.hb-unmanaged" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 &&
      wineserver -w && touch "$WINEPREFIX/.hb-unmanaged"
  fi
  if [ ! -f "$WINEPREFIX/.hb-no-audio" ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f </dev/null >/dev/null 2>&1 &&
      wineserver -w && touch "$WINEPREFIX/.hb-no-audio"
  fi
  # Wine draws caption buttons, scroll arrows and menu marks with Marlett, which this Wine does
  # not find in its own data folder: without it they show as letters.
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
  # A fresh prefix has no printer (no 32-bit CUPS): a PostScript printer on the FILE: port becomes
  # the default, so that printing and print preview can be tested. The tool comes with the build.
  if [ ! -f "$WINEPREFIX/.hb-printer" ] && [ -f "$build/bin/hb_add_test_printer.exe" ]; then
    wine "$build/bin/hb_add_test_printer.exe" </dev/null >/dev/null 2>&1 &&
      wineserver -w && touch "$WINEPREFIX/.hb-printer"
  fi
}
