#!/usr/bin/env bash
# Ardour 7, headless (its dummy audio engine), loads a factory preset of the Zorvel Birds LV2 bundle
# from the plug-in's preset list, as its preset box does, and records note 60; it fails unless the
# take sounds and differs from the take recorded with the default preset. Both takes are recorded by
# tools/ardour-smoke.lua. The bundle is "Zorvel Birds.lv2" in BIRDS_LV2_DIR, by default ~/.lv2.
# ZB_PRESET names the factory preset (default "Niebla", a dark, distant sound). Needs Debian's ardour and sox.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
bundle="${BIRDS_LV2_DIR:-$HOME/.lv2}/Zorvel Birds.lv2"
[ -d "$bundle" ] || { echo "ardour-preset-smoke.sh: $bundle: no such LV2 bundle" >&2; exit 1; }
preset=${ZB_PRESET:-Niebla}
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT

# One take with the given preset label into $work/<name>.wav.
record() {
    local name=$1 label=$2 session="$work/$1"
    LV2_PATH=$(dirname "$bundle") HOME="$work" ZB_SESSION="$session" ZB_TYPE=LV2 ZB_PLUGIN="Zorvel Birds" ZB_NOTE=60 \
        ZB_PRESET="$label" timeout 120 ardour7-lua "$tools_dir/ardour-smoke.lua" >"$work/$name.log" 2>&1 \
        || { echo "ardour-preset-smoke.sh: Ardour failed:" >&2; tail -20 "$work/$name.log" >&2; exit 1; }
    grep -q "^preset: $label" "$work/$name.log" \
        || { echo "ardour-preset-smoke.sh: Ardour did not load the preset $label:" >&2; tail -20 "$work/$name.log" >&2; exit 1; }
    local takes=("$session"/interchange/*/audiofiles/*.wav)
    [ -f "${takes[0]}" ] || { echo "ardour-preset-smoke.sh: no take was recorded" >&2; exit 1; }
    sox -m "${takes[@]}" "$work/$name.wav" 2>/dev/null || cp "${takes[0]}" "$work/$name.wav"
}
record default Default
record preset "$preset"

# The two takes start at the same moment only roughly, so they are compared by what they hold: level
# and spectrum, not sample by sample.
describe() { sox "$1" -n stat 2>&1 | awk '/^RMS +amplitude/ {r = $3} /^Rough +frequency/ {f = $3} END {print r, f}'; }
read -r default_rms default_freq < <(describe "$work/default.wav")
read -r preset_rms preset_freq < <(describe "$work/preset.wav")
echo "Default: RMS $default_rms, rough frequency $default_freq Hz; $preset: RMS $preset_rms, rough frequency $preset_freq Hz"
awk -v r="$preset_rms" 'BEGIN { exit !(r > 0.005) }' || { echo "ardour-preset-smoke.sh: the preset's take is silent" >&2; exit 1; }
awk -v a="$default_rms" -v b="$preset_rms" -v fa="$default_freq" -v fb="$preset_freq" \
    'BEGIN { d = (a > b ? a / b : b / a); g = (fa > fb ? fa / (fb + 1) : fb / (fa + 1)); exit !(d > 1.1 || g > 1.1) }' \
    || { echo "ardour-preset-smoke.sh: the preset's take sounds like the default's" >&2; exit 1; }
