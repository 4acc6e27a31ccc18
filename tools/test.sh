#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/check_layers.py  # before the build: an include against the layers fails at once
tools/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
