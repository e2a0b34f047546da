#!/usr/bin/env bash
# Draws the pictures of the player's guide (docs/guide/) again, from the real editor at its default
# size: the whole window in English with its parts numbered, the XY pad and the four
# fader sections cut out of it, and the whole window in Arabic and in Japanese. Builds the picture
# tool first. BIRDS_BUILD names another build folder than build/.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
cd "$tools_dir/.."
build=${BIRDS_BUILD:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target birds-editor-shots
shots="$build/tools/editor-shots/birds-editor-shots"
out=docs/guide
size=936x620

rm -f "$out"/*.png
"$shots" --out "$out" --languages en --sizes "$size" --scale 1 --species ramphastos-toco --callouts --parts
# The guide shows the English window with its parts numbered; the plain picture is not used.
rm "$out/en-$size.png"
"$shots" --out "$out" --languages ar,ja --sizes "$size" --scale 1
