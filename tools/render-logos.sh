#!/usr/bin/env bash
# Renders the two header logos from their drawings in resources/art/ into the embedded PNGs:
# 1254 x 1254, 8-bit RGBA, transparent around the mark. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
root="$(cd "$tools_dir/.." && pwd)"
size=1254
for logo in studio brand; do
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio --format png \
        --output "$root/resources/$logo.png" "$root/resources/art/$logo.svg"
done
