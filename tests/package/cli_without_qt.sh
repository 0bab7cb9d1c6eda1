#!/usr/bin/env bash
# Configures Monoslate with -DMONOSLATE_WINDOW=OFF where CMake may not find
# Qt, builds everything that configuration holds (the core, monoslate-cli,
# its manual page), installs it, and checks that the program needs no Qt
# library and that the install holds no window.
#   cli_without_qt.sh SOURCE_FOLDER [COMPILER_LAUNCHER]
set -euo pipefail
source="$(realpath "$1")"
launcher="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "cli_without_qt: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMONOSLATE_WINDOW=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log" >&2; fail "configuring without Qt failed"; }
grep -q "^Qt6_DIR:PATH=/" "$work/build/CMakeCache.txt" && fail "CMake found Qt"
# Tests, benchmarks and fuzz replays need Qt: none of them is a target.
targets="$(ninja -C "$work/build" -t targets all | cut -d: -f1)"
if grep -E '(^|/)(tst_|replay_|fuzz_|monoslate-bench|make_samples|make_blue_noise)' <<< "$targets"; then
  fail "a test, benchmark or fuzz target is part of the build"
fi
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the build failed"; }
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null
needed="$(readelf -d "$work/prefix/bin/monoslate-cli" | awk '/NEEDED/ {print $NF}')"
echo "cli_without_qt: monoslate-cli needs $(tr -d '[]' <<< "$needed" | tr '\n' ' ')"
grep -qi 'qt' <<< "$needed" && fail "monoslate-cli needs a Qt library"
[ ! -e "$work/prefix/bin/monoslate" ] || fail "the window was installed"
for file in share/cmake/Monoslate/MonoslateConfig.cmake share/man/man1/monoslate-cli.1.gz \
    share/bash-completion/completions/monoslate-cli share/doc/monoslate-cli/copyright; do
  [ -f "$work/prefix/$file" ] || fail "the install lacks $file"
done
"$work/prefix/bin/monoslate-cli" --version
echo "cli_without_qt: the core and monoslate-cli build and install without Qt"
