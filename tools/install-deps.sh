#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Monoslate
# need, and any others named on the command line (the benchmarks' tools).
# Safe to run again: it installs only what is missing, and refreshes the
# package lists only when a missing package cannot be found in them.
#   tools/install-deps.sh [PACKAGE...]
set -euo pipefail

packages=(
  g++ cmake ninja-build clang-format
  qt6-base-dev libqt6opengl6-dev libgl-dev
  libjpeg-dev libpng-dev libwebp-dev libgif-dev libtiff-dev libheif-dev librsvg2-dev pkg-config
  libbenchmark-dev
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  xvfb xdotool xclip libjpeg-turbo-progs imagemagick
  scdoc dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
  gcc make gcc-arm-none-eabi libnewlib-arm-none-eabi binutils-arm-none-eabi gcc-avr avr-libc binutils-avr
  python3 rustc strace webp
  "$@"
)
# Node and npm, for MicroPython's WebAssembly port: Debian's, unless the
# machine has them already.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The npm packages the tests run, into .deps/node of the source tree.
npm_packages() {
  local root prefix
  root="$(cd "$(dirname "$0")/.." && pwd)"
  prefix="$root/.deps/node"
  local package="@micropython/micropython-webassembly-pyscript"
  local version="1.27.0"
  if [ -f "$prefix/node_modules/$package/package.json" ] \
    && grep -q "\"version\": \"$version\"" "$prefix/node_modules/$package/package.json"; then
    return 0
  fi
  echo "install-deps: installing $package@$version into .deps/node"
  mkdir -p "$prefix"
  npm install --prefix "$prefix" --no-audit --no-fund --no-save "$package@$version" >/dev/null
}

if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
# Through env, which sudo would otherwise clear.
as_root+=(env DEBIAN_FRONTEND=noninteractive)
need_update=0
for p in "${missing[@]}"; do
  if ! apt-cache show "$p" >/dev/null 2>&1; then need_update=1; fi
done
# A fresh machine may have empty package lists; old lists may name versions
# that are gone from the mirror. Refresh in both cases.
if [ "$need_update" -eq 1 ] || [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial)" ]; then
  "${as_root[@]}" apt-get update
fi
if ! "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
npm_packages
