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
# A test that wants an X display starts one of its own; every other test must find none, and never a
# neighbour's server at the default display, which the framework falls back to when DISPLAY is unset.
export DISPLAY=:4095
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
