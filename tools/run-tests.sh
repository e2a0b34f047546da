#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test. BIRDS_BUILD names another build
# folder than build/.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
cd "$tools_dir/.."
bash tools/install-deps.sh
bash tools/check-format.sh
build=${BIRDS_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
