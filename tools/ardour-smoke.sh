#!/usr/bin/env bash
# Plays note 60 through the Zorvel Birds LV2 bundle in Ardour 7, headless (its dummy audio engine),
# records the take and measures it with sox: it fails unless the take sounds, without clipping.
# The bundle is "Zorvel Birds.lv2" in BIRDS_LV2_DIR, by default ~/.lv2 (where `cmake --install` puts it).
# Needs Debian's ardour (apt-get install --no-install-recommends ardour) and sox.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
bundle="${BIRDS_LV2_DIR:-$HOME/.lv2}/Zorvel Birds.lv2"
[ -d "$bundle" ] || { echo "ardour-smoke.sh: $bundle: no such LV2 bundle" >&2; exit 1; }
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
session="$work/session"

# Ardour finds LV2 bundles through LV2_PATH; only this bundle's folder is searched, so no other copy
# of the plug-in stands in for it. Its home is the scratch folder, so nothing of the user's changes.
LV2_PATH=$(dirname "$bundle") HOME="$work" ZB_SESSION="$session" ZB_TYPE=LV2 ZB_PLUGIN="Zorvel Birds" ZB_NOTE=60 \
    timeout 120 ardour7-lua "$tools_dir/ardour-smoke.lua" > "$work/ardour.log" 2>&1 \
    || { echo "ardour-smoke.sh: Ardour failed:" >&2; tail -20 "$work/ardour.log" >&2; exit 1; }
grep -q "^plugin: Zorvel Birds maker: Plovek Company" "$work/ardour.log" \
    || { echo "ardour-smoke.sh: Ardour did not load the plug-in:" >&2; tail -20 "$work/ardour.log" >&2; exit 1; }

takes=("$session"/interchange/*/audiofiles/*.wav)
[ -f "${takes[0]}" ] || { echo "ardour-smoke.sh: no take was recorded" >&2; exit 1; }
for take in "${takes[@]}"; do
    stat=$(sox "$take" -n stat 2>&1)
    rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stat")
    peak=$(awk '/^Maximum amplitude/ {print $3}' <<<"$stat")
    length=$(awk '/^Length/ {print $3}' <<<"$stat")
    echo "$(basename "$take"): $length s, peak $peak, RMS $rms"
    awk -v r="$rms" -v p="$peak" 'BEGIN { exit !(r > 0.01 && p < 1.0) }' \
        || { echo "ardour-smoke.sh: the take is silent or clips" >&2; exit 1; }
done
