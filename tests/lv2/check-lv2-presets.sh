#!/usr/bin/env bash
# lilv's own tool lists every factory preset of the built LV2 bundle, by the name hosts show, as lilv
# hosts (Ardour among them) read the bundle's manifest and preset descriptions. Any warning fails.
# Usage: check-lv2-presets.sh <bundle.lv2> <plugin URI> <zorvel-presets>
set -euo pipefail
bundle=$1 uri=$2 presets_tool=$3
err=$(mktemp) && trap 'rm -f "$err"' EXIT
export LV2_PATH=$(dirname "$bundle")

info=$(lv2info "$uri" 2>"$err")
if [ -s "$err" ]; then echo "lv2info warned:"; cat "$err"; exit 1; fi
# The presets block: the lines after "Presets:" up to the first empty one, trimmed.
listed=$(awk '/^\tPresets:/ {on = 1; next} on && /^\s*$/ {exit} on {sub(/^[ \t]+/, ""); print}' <<<"$info" | sort)
expected=$( { "$presets_tool" list; echo Default; } | sort)
if [ "$listed" != "$expected" ]; then
    echo "lv2info lists these presets:"; echo "$listed"
    echo "the preset table (and the one program, Default) has:"; echo "$expected"
    exit 1
fi
echo "lv2info lists all $(wc -l <<<"$expected") presets"
