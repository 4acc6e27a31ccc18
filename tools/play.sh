#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with any flags given.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
exec build/grimfield "$@"
