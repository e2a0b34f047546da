#!/usr/bin/env bash
# Installs the dependencies, builds the plug-in, its demo bank and the two tools, installs the plug-in
# with the bank into ~/.vst3 (or BIRDS_VST3_DIR) and renders a short demo phrase for a few species.
# BIRDS_BUILD names another build folder than build/.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
cd "$tools_dir/.."
bash tools/install-deps.sh
build=${BIRDS_BUILD:-build}
dest=${BIRDS_VST3_DIR:-$HOME/.vst3}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBIRDS_VST3_DIR="$dest"
cmake --build "$build" --parallel "$(nproc)" \
    --target ZorvelBirds_VST3 ZorvelBirds_Standalone zorvel-bank zorvel-render ZorvelBirdsDemoBank
cmake --install "$build"

bundle="$dest/Zorvel Birds.vst3"
"$build/tools/bank/zorvel-bank" check "$bundle/Contents/Resources/Zorvel Birds.bank"

renders="$build/demo-renders"
mkdir -p "$renders"
for species in ramphastos-toco dacelo-novaeguineae turdus-migratorius cuculus-canorus vanellus-chilensis; do
    "$build/tools/render/zorvel-render" --bundle "$bundle" --species "$species" --set space=0.25 \
        --output "$renders/$species.wav"
done

echo "Installed: $bundle (with the demo bank in Contents/Resources)"
echo "Demo renders: $(cd "$renders" && pwd)/"
echo "Tools: $build/tools/bank/zorvel-bank and $build/tools/render/zorvel-render (see docs/tools.md)"
