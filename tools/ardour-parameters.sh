#!/usr/bin/env bash
# Ardour 7, headless, and the Zorvel Birds LV2 instrument's parameters (tools/ardour-parameters.lua does
# the Ardour side):
#   1. a new session: Vowel set to 0.9 and the species to the bank's fifth through Ardour's controls; the
#      plug-in's saved state holds them;
#   2. that session loaded again: Ardour reads Vowel 0.9 and the fifth species, by its name, from load on;
#      Tone set from Ardour reads back from Ardour and from the plug-in's saved state, and the session
#      saves each parameter's port by its symbol (the parameter's ID);
#   3. the same session as one saved before the parameters were control ports (no port values for Vowel
#      and the species): loading it leaves the plug-in's restored state as it was.
# The bundle is "Zorvel Birds.lv2" in BIRDS_LV2_DIR (default ~/.lv2), with its bank beside the library;
# BIRDS_BANK_TOOL names the zorvel-bank program that lists it. Needs Debian's ardour.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
bundle="${BIRDS_LV2_DIR:-$HOME/.lv2}/Zorvel Birds.lv2"
[ -d "$bundle" ] || { echo "ardour-parameters.sh: $bundle: no such LV2 bundle" >&2; exit 1; }
bank_tool=${BIRDS_BANK_TOOL:?set BIRDS_BANK_TOOL to the zorvel-bank program}
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
session="$work/session"
fail=0

# The bank's fifth species (choice 4): its identifier and its name as the choice shows it.
read -r fifth_id fifth_name < <("$bank_tool" list "$bundle/Zorvel Birds.bank" \
    | awk '$1 == 5 { id = $2; sub(/^[^"]*"/, ""); sub(/".*$/, ""); print id, $0; exit }')
[ -n "$fifth_id" ] || { echo "ardour-parameters.sh: the bank has no fifth species" >&2; exit 1; }

# run STAGE LOG [SETTINGS]: one stage of the Lua script; its output goes to LOG.
run() {
    LV2_PATH=$(dirname "$bundle") HOME="$work" ZB_SESSION="$session" ZB_STAGE=$1 ZB_SET=${3:-} \
        timeout 180 ardour7-lua "$tools_dir/ardour-parameters.lua" > "$2" 2>&1 \
        || { echo "ardour-parameters.sh: Ardour failed in stage $1:" >&2; tail -20 "$2" >&2; exit 1; }
}

# expect LOG LINE WHAT: LOG holds LINE, or the check fails saying WHAT.
expect() {
    grep -qxF -- "$2" "$1" || { echo "FAIL: $3: no line \"$2\" in:"; grep -E "^(ardour|state|set) " "$1" | sed 's/^/    /'; fail=1; }
}

# The last reading of a control ("ardour NAME ..." after the settings) and of the saved state.
last_reading() { grep "^ardour $2 " "$1" | tail -1; }

run make "$work/make.log" "Vocal=0.9 Especie=4"
expect "$work/make.log" "state vowel 0.9" "the plug-in's saved state has Ardour's Vowel"
expect "$work/make.log" "state birdID $fifth_id" "the plug-in's saved state has Ardour's species"

run load "$work/load.log" "Tono=0.3"
first() { grep "^ardour $2 " "$1" | head -1; }
[ "$(first "$work/load.log" Vocal)" = "ardour Vocal 0.9" ] \
    || { echo "FAIL: on load Ardour reads $(first "$work/load.log" Vocal), not Vowel 0.9"; fail=1; }
[ "$(first "$work/load.log" Especie)" = "ardour Especie 4 $fifth_name" ] \
    || { echo "FAIL: on load Ardour reads $(first "$work/load.log" Especie), not the fifth species, $fifth_name"; fail=1; }
[ "$(last_reading "$work/load.log" Tono)" = "ardour Tono 0.3" ] \
    || { echo "FAIL: after setting Tone Ardour reads $(last_reading "$work/load.log" Tono)"; fail=1; }
expect "$work/load.log" "state tone 0.3" "the plug-in's saved state has the Tone Ardour set"
expect "$work/load.log" "state vowel 0.9" "the plug-in's saved state keeps Vowel"
expect "$work/load.log" "state birdID $fifth_id" "the plug-in's saved state keeps the species"
for port in 'symbol="vowel" value="0.89999997615814209"' 'symbol="species" value="4"' 'symbol="tone" value="0.30000001192092896"'; do
    grep -qF "<Port $port/>" "$session/parameters.ardour" \
        || { echo "FAIL: the session does not save <Port $port/>"; fail=1; }
done

# A session saved before the parameters had control ports holds no port values for them: Ardour sets
# the ports to their defaults, then restores the plug-in's state, which must stand.
sed -i '/symbol="vowel"/d; /symbol="species"/d' "$session/parameters.ardour"
run load "$work/older.log"
expect "$work/older.log" "state vowel 0.9" "an older session's restored Vowel survives loading"
expect "$work/older.log" "state birdID $fifth_id" "an older session's restored species survives loading"

grep -E "^(ardour|state|set) " "$work/load.log" | sed 's/^/    /'
[ $fail = 0 ] && echo "Ardour 7 reads and sets the LV2 parameters"
exit $fail
