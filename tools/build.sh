#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks: in build/, or
# with --sanitize in build-asan/ with address and undefined-behaviour checks.
# GRIMFIELD_WERROR=ON in the environment turns warnings into errors (CI).
# The plain tree is an optimised build without debug information (a tenth of
# the disk: every test binary links the whole engine); BUILD_TYPE=RelWithDebInfo
# gives one for the debugger. The sanitizer tree keeps line tables, which is
# all its reports need, and links the engine as shared libraries, which its
# instrumented test binaries would otherwise each carry whole.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
kind=()
if [ "${1:-}" = --sanitize ]; then
  dir=build-asan
  kind=(-DGRIMFIELD_SANITIZE=address,undefined -DGRIMFIELD_LINE_TABLES=ON -DGRIMFIELD_SHARED_LIBS=ON)
fi
options=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "${kind[@]}")
[ -n "${GRIMFIELD_WERROR:-}" ] && options+=(-DGRIMFIELD_WERROR="$GRIMFIELD_WERROR")
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$dir/CMakeCache.txt" ] && generator=()  # the generator is fixed once the tree is configured
cmake -S . -B "$dir" "${generator[@]}" "${options[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
