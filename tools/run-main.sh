#!/usr/bin/env bash
# Installs the dependencies, builds the plug-in (VST3 and LV2), the Standalone app, its demo bank and the
# two tools, installs the plug-in with the bank into ~/.vst3 (or BIRDS_VST3_DIR) and ~/.lv2 (or
# BIRDS_LV2_DIR) and the app as a desktop program under ~/.local (or BIRDS_PREFIX), and renders a short
# demo phrase for a few species.
# BIRDS_BUILD names another build folder than build/.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
cd "$tools_dir/.."
bash tools/install-deps.sh
build=${BIRDS_BUILD:-build}
dest=${BIRDS_VST3_DIR:-$HOME/.vst3}
lv2_dest=${BIRDS_LV2_DIR:-$HOME/.lv2}
prefix=${BIRDS_PREFIX:-$HOME/.local}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBIRDS_VST3_DIR="$dest" -DBIRDS_LV2_DIR="$lv2_dest" \
    -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$build" --parallel "$(nproc)" \
    --target ZorvelBirds_VST3 ZorvelBirds_LV2 ZorvelBirds_Standalone zorvel-bank zorvel-render ZorvelBirdsDemoBank \
    ZorvelBirdsAppBank ZorvelBirdsIcons ZorvelBirdsPresets
cmake --install "$build"

bundle="$dest/Zorvel Birds.vst3"
lv2_bundle="$lv2_dest/Zorvel Birds.lv2"
app="$prefix/bin/zorvel-birds"
"$build/tools/bank/zorvel-bank" check "$bundle/Contents/Resources/Zorvel Birds.bank"
"$build/tools/bank/zorvel-bank" check "$lv2_bundle/Zorvel Birds.bank"
"$build/tools/bank/zorvel-bank" check "$prefix/lib/zorvel-birds/Zorvel Birds.bank"

renders="$build/demo-renders"
mkdir -p "$renders"
for species in ramphastos-toco dacelo-novaeguineae turdus-migratorius cuculus-canorus vanellus-chilensis; do
    "$build/tools/render/zorvel-render" --bundle "$bundle" --species "$species" --set space=0.25 \
        --output "$renders/$species.wav"
done

echo "Installed: $bundle (with the demo bank in Contents/Resources)"
echo "Installed: $lv2_bundle (with the demo bank beside the plug-in library)"
echo "Installed: the Standalone app $app, with the demo bank beside it in $prefix/lib/zorvel-birds/,"
echo "           and \"Zorvel Birds\" in the desktop menu (Audio, Music)"
if [ "$(command -v zorvel-birds || true)" = "$app" ]; then
    echo "Start it: zorvel-birds"
else
    echo "Start it: $app   (or add $prefix/bin to PATH and run zorvel-birds)"
fi
echo "           Options (top left of its window) > Audio/MIDI Settings... picks the audio output and MIDI input"
echo "Demo renders: $(cd "$renders" && pwd)/"
echo "Tools: $build/tools/bank/zorvel-bank and $build/tools/render/zorvel-render (see docs/tools.md)"
