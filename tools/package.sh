#!/usr/bin/env bash
# Builds the Debian packages monoslate-cli_<version>_<arch>.deb (the command
# line and the CMake package, no Qt) and monoslate_<version>_<arch>.deb (the
# window) in the source folder, with Debian's hardening flags, and runs
# lintian on them. Only what the packages hold is built: no test, benchmark
# or fuzz target.
#   tools/package.sh        then: sudo apt install ./monoslate-cli_*.deb ./monoslate_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=build/package
rm -rf "$build"
# Debian's own compiler and linker flags (hardening included), as a package
# built by dpkg-buildpackage would get them.
# hardening=+all adds bind-now to the defaults.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMONOSLATE_BUILD_TESTS=OFF -DMONOSLATE_BUILD_BENCH=OFF
cmake --build "$build"
(cd "$build" && cpack -B "$PWD/packages")
debs=()
for deb in "$build"/packages/monoslate-cli_*.deb "$build"/packages/monoslate_*.deb; do
  cp "$deb" .
  debs+=("$(basename "$deb")")
  echo "package.sh: built ${debs[-1]}"
  dpkg-deb --info "${debs[-1]}" | sed -n '/Package:/,$p'
done
# lintian fails the script on an error; warnings and notes are listed.
echo "package.sh: lintian says:"
lintian --info "${debs[@]}"
