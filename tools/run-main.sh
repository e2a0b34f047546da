#!/usr/bin/env bash
# Installs the dependencies, builds the plug-in and installs it into ~/.vst3 (or BIRDS_VST3_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=${BIRDS_BUILD:-build}
dest=${BIRDS_VST3_DIR:-$HOME/.vst3}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBIRDS_VST3_DIR="$dest"
cmake --build "$build" --parallel "$(nproc)" --target ZorvelBirds_VST3 ZorvelBirds_Standalone
cmake --install "$build"
echo "Installed: $dest/Zorvel Birds.vst3"
