#!/usr/bin/env bash
# Builds the GUI libraries for the target from Debian's source packages that tools/setup.sh
# fetched: libpng (against the MinGW zlib), then wxWidgets (MSW port, static), both installed
# into deps/target. Done once; a stamp names what was built, so a change here builds again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="${HB_DEPS_DIR:-$here/deps}"
prefix="$deps/target"
work="$deps/gui-build"
toolchain="$here/cmake/toolchain-i686-mingw.cmake"
jobs=${HB_JOBS:-$(nproc)}

# What the stamp records: the source packages and this script.
recipe="$(ls "$deps/download"/wxwidgets3.2_*.dsc "$deps/download"/libpng1.6_*.dsc | xargs -n1 basename) $(sha1sum "$0" | cut -c1-12)"
stamp="$prefix/.built"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  exit 0
fi

rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "build-deps: libpng and wxWidgets for the target (once)"

# Debian's patches applied, as the packages build them.
(cd "$work" && dpkg-source -x "$(ls "$deps/download"/libpng1.6_*.dsc)" png >/dev/null)
(cd "$work" && dpkg-source -x "$(ls "$deps/download"/wxwidgets3.2_*.dsc)" wx >/dev/null)

zlib=/usr/i686-w64-mingw32/lib/libz.a
cmake -S "$work/png" -B "$work/png-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF \
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include >/dev/null
cmake --build "$work/png-build" --parallel "$jobs" >/dev/null
cmake --install "$work/png-build" >/dev/null

# wx falls back to its bundled copies without a word when "sys" is not found, and Debian removed
# them: the libraries are named exactly.
off=(LIBJPEG LIBTIFF EXPAT XML XRC HTML WXHTML_HELP RICHTEXT STC WEBVIEW MEDIACTRL OPENGL
     DEBUGREPORT SOCKETS PROTOCOL URL FS_INET WEBREQUEST LIBLZMA)
flags=()
for o in "${off[@]}"; do flags+=("-DwxUSE_$o=OFF"); done
cmake -S "$work/wx" -B "$work/wx-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DwxBUILD_TOOLKIT=msw -DwxBUILD_SHARED=OFF -DwxBUILD_CXX_STANDARD=20 -DwxBUILD_USE_STATIC_RUNTIME=ON \
  -DwxBUILD_SAMPLES=OFF -DwxBUILD_TESTS=OFF -DwxBUILD_DEMOS=OFF -DwxBUILD_BENCHMARKS=OFF \
  -DwxUSE_ZLIB=sys -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include \
  -DwxUSE_LIBPNG=sys -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DwxUSE_REGEX=builtin -DwxUSE_AUI=ON -DwxUSE_RIBBON=ON -DwxUSE_PROPGRID=ON \
  "${flags[@]}" >/dev/null
cmake --build "$work/wx-build" --parallel "$jobs" >/dev/null
cmake --install "$work/wx-build" >/dev/null

# The build folders are large and no longer needed.
rm -rf "$work"
echo "$recipe" > "$stamp"
