#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under CTest.
# With --sanitize: the sanitizer build (build-asan/) and its tests.
# Other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
build=()
if [ "${1:-}" = --sanitize ]; then
  shift
  dir=build-asan
  build=(--sanitize)
  # Any report fails the test that drew it; leaks too. Mesa's own
  # rasterizer for the GL tests: llvmpipe's code generator frees with free()
  # what it allocated with new, which the checks would stop at.
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 GALLIUM_DRIVER=softpipe
fi
tools/install-deps.sh
tools/check_layers.py  # before the build: an include against the layers fails at once
tools/build.sh "${build[@]}"
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" "$@"
