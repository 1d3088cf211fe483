#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${HB_BUILD_DIR:-$here/build}"

bash "$here/tools/setup.sh"
bash "$here/tools/build-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-i686-mingw.cmake" \
    -DHB_DEPS_DIR="${HB_DEPS_DIR:-$here/deps}"
fi
cmake --build "$build" --parallel "${HB_JOBS:-$(nproc)}"
