#!/usr/bin/env bash
# Installs everything the build and tests need (run as root). Safe to run again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="${HB_DEPS_DIR:-$here/deps}"

packages=(g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
          wine wine32:i386 wine64 fonts-wine xvfb xauth x11-apps imagemagick
          googletest libboost-dev cmake ninja-build dpkg-dev zlib1g-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

src_list=/etc/apt/sources.list.d/harbor-deb-src.sources
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi
if [ ! -f "$src_list" ]; then
  cat > "$src_list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ] || [ ! -d "$deps/src" ] ||
   ! ls "$deps/download"/wxwidgets3.2_*.dsc "$deps/download"/libpng1.6_*.dsc >/dev/null 2>&1; then
  [ "$(id -u)" -eq 0 ] || { echo "setup: run as root to install: ${missing[*]:-sources}" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Upstream sources of the libraries built for the target.
mkdir -p "$deps/download" "$deps/src"
for pkg in pugixml hidapi benchmark; do
  if ! ls "$deps/src/$pkg"/ >/dev/null 2>&1 || [ -z "$(ls -A "$deps/src/$pkg" 2>/dev/null)" ]; then
    (cd "$deps/download" && apt-get source --download-only "$pkg" >/dev/null)
    tarball=$(ls "$deps/download/${pkg}_"*.orig.tar.* | head -n 1)
    rm -rf "$deps/src/$pkg" && mkdir -p "$deps/src/$pkg"
    tar -xf "$tarball" -C "$deps/src/$pkg" --strip-components=1
  fi
done

# Debian's source packages of the GUI libraries, built for the target by tools/build-deps.sh.
for pkg in wxwidgets3.2 libpng1.6; do
  if ! ls "$deps/download/${pkg}_"*.dsc >/dev/null 2>&1; then
    (cd "$deps/download" && apt-get source --download-only "$pkg" >/dev/null)
  fi
done

# Boost is used header-only, through a folder that holds nothing but the boost headers.
mkdir -p "$deps/boost-include"
ln -sfn /usr/include/boost "$deps/boost-include/boost"
