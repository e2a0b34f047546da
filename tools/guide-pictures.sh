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

# The Release fader's context menu and typed-value field. Menus place themselves on a screen, so
# without a display the tool runs on a private X server, started on a free display it picks itself.
controls=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$controls"
}
trap cleanup EXIT
display=${DISPLAY:-}
if [ -z "$display" ]; then
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$controls/display" 2>/dev/null &
    xvfb_pid=$!
    until [ -s "$controls/display" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || { echo "guide-pictures: Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    display=:$(cat "$controls/display")
fi
DISPLAY=$display "$shots" --out "$controls" --languages en --sizes "$size" --scale 1 --species ramphastos-toco \
    --controls
cp "$controls/controls-menu-en-$size.png" "$controls/controls-entry-en-$size.png" "$out/"
