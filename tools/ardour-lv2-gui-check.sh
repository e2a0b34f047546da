#!/usr/bin/env bash
# A manual check (not run by CI: it clicks Ardour 7's own windows at places measured on Debian's
# ardour 7.3.0 at 1920x1200): the Zorvel Birds LV2 editor inside Ardour's GUI, on a private Xvfb
# display with a window manager, with the Dummy audio backend.
#   1. A session with Vowel 0.9 and the bank's fifth species (made headless by ardour-parameters.lua)
#      opens in Ardour's GUI, with the instrument's editor showing them.
#   2. The editor's Vowel fader dragged down to 0 by xdotool.
#   3. Ardour's generic controls show every value, Vowel's 0 among them; their "Touch" sets every lane
#      to Touch without changing a value.
#   4. With the transport rolling, the editor's Vowel fader dragged up: Touch records it, the saved
#      session holds the recorded Vowel automation, and the Editor window shows its lane.
# Screenshots land in BIRDS_GUI_SHOTS (default ./ardour-gui-shots), one PNG a step; look at them.
# The bundle is "Zorvel Birds.lv2" in BIRDS_LV2_DIR (default ~/.lv2). Needs Debian's ardour, xvfb,
# xdotool, openbox, x11-apps and netpbm (apt-get install --no-install-recommends ...).
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
tools_dir=$(cd "$tools_dir" && pwd)
bundle="${BIRDS_LV2_DIR:-$HOME/.lv2}/Zorvel Birds.lv2"
[ -d "$bundle" ] || { echo "ardour-lv2-gui-check.sh: $bundle: no such LV2 bundle" >&2; exit 1; }
shots=$(mkdir -p "${BIRDS_GUI_SHOTS:-ardour-gui-shots}" && cd "${BIRDS_GUI_SHOTS:-ardour-gui-shots}" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" LV2_PATH=$(dirname "$bundle")
session="$work/session"

# Ardour's first-run wizard is skipped, and its Dummy backend (hidden by default) is the one it starts.
mkdir -p "$HOME/.config/ardour7"
touch "$HOME/.config/ardour7/.a7"
cat > "$HOME/.config/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

ZB_SESSION="$session" ZB_STAGE=make ZB_SET="Vocal=0.9 Especie=4" timeout 180 ardour7-lua "$tools_dir/ardour-parameters.lua" \
    > "$work/make.log" 2>&1 || { echo "the session could not be made:" >&2; tail -20 "$work/make.log" >&2; exit 1; }

# A display of our own: Xvfb writes its number to the descriptor it is given once it is ready. It looks
# from :20 up, away from :0, which the framework opens when there is no DISPLAY (a headless host's
# plug-in would join this display and fall when it ends).
exec {display_fd}<> <(:)
Xvfb :20 -displayfd "$display_fd" -screen 0 1920x1200x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 30 -u "$display_fd" number || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
openbox > "$work/openbox.log" 2>&1 &
pids+=($!)

shot() { xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$shots/$1.png"; echo "screenshot $shots/$1.png"; }
# window NAME: waits until a visible window's title matches NAME, and prints its id.
window() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1; }

ardour -a -n "$session/parameters.ardour" > "$work/ardour.log" 2>&1 &
pids+=($!)
# A warning that the engine's device differs from the session's may come first: Return dismisses it.
for _ in $(seq 60); do
    main=$(xdotool search --onlyvisible --name "parameters - Ardour" | head -1) && break
    xdotool key Return
    timeout 1 xdotool search --sync --onlyvisible --name "parameters - Ardour" > /dev/null || true
done
[ -n "${main:-}" ] || { echo "Ardour's window did not open:" >&2; tail -20 "$work/ardour.log" >&2; exit 1; }
xdotool windowmove "$main" 0 0 windowsize --sync "$main" 1900 1150
xdotool windowactivate --sync "$main" key alt+m # the Mixer
sleep 1
shot 0-mixer

# Screen positions, with the main window at the top left and the editor moved to 960,40.
processor=(440 219) # the instrument in the track's processor box
play=(152 68)
stop=(174 68)
vowel=(1083 545) # the editor's Vowel fader
touch=(1309 106) # "Touch" of the generic controls' "All Automation"
generic=(532 268) # "Edit with generic controls..." in the processor's menu, opened at the processor
# The Editor window's button, the track's automation button, and in its menu "Processor automation",
# "Zorvel Birds" and "Vocal".
edit=(1878 68)
automation=(162 396)
lane_path=(234 487 397 486 515 606)
editor=$(xdotool mousemove "${processor[@]}" click --repeat 2 --delay 80 1 && window "Zorvel Birds \(by")
xdotool windowmove --sync "$editor" 960 40
shot 1-loaded

# The editor's Vowel fader, dragged down to its end while the transport stands.
xdotool mousemove "${vowel[@]}" mousedown 1
for _ in $(seq 20); do xdotool mousemove_relative 0 6 sleep 0.05; done
xdotool mouseup 1
sleep 1
shot 2-editor-moved-vowel-down

# Ardour's generic controls (they take the editor's place), and Touch for every lane.
xdotool mousemove "${processor[@]}" click 3 sleep 1 mousemove "${generic[@]}" sleep 0.2 mousemove_relative 2 0 sleep 0.3 click 1
sleep 1
window "Zorvel Birds \(by" > /dev/null
shot 3-generic-controls
xdotool mousemove "${touch[@]}" click 1
sleep 0.5
shot 4-generic-controls-touch

# The editor again; the transport rolls while the Vowel fader goes up; stop; save.
editor=$(xdotool mousemove "${processor[@]}" click --repeat 2 --delay 80 1 && window "Zorvel Birds \(by")
xdotool windowmove --sync "$editor" 960 40
sleep 1
xdotool mousemove "${play[@]}" click 1
sleep 1.5
xdotool mousemove "${vowel[@]}" mousedown 1
for _ in $(seq 20); do xdotool mousemove_relative 0 -6 sleep 0.1; done
sleep 0.5
shot 5-editor-moved-vowel-up-while-rolling
xdotool mouseup 1
sleep 1
xdotool mousemove "${stop[@]}" click 1
sleep 1
xdotool key --window "$main" ctrl+s
sleep 2
shot 6-after-touch

# The Vowel lane in the Editor window, the editor's window out of the way.
xdotool windowmove --sync "$editor" 960 560 mousemove "${edit[@]}" click 1 sleep 1 mousemove "${automation[@]}" click 1 sleep 1
for ((i = 0; i < ${#lane_path[@]}; i += 2)); do
    xdotool mousemove "${lane_path[i]}" "${lane_path[i + 1]}" sleep 0.3 mousemove_relative 2 0 sleep 0.8
done
xdotool click 1
sleep 1
shot 7-vowel-lane

# The saved session: Vowel's automation recorded in Touch, rising from the dragged-down 0 to near 1.
events=$(awk '/automation-id="parameter-13"/ { on = 1 } on && /<\/AutomationList>/ { exit } on' \
    "$session/parameters.ardour" | grep -E '^ *b?[0-9]+ [-0-9.e]+$' || true)
count=$(wc -l <<<"$events")
highest=$(awk '{ if ($2 > m) m = $2 } END { print m + 0 }' <<<"$events")
echo "Vowel automation: $count points, highest $highest"
awk -v c="$count" -v h="$highest" 'BEGIN { exit !(c > 4 && h > 0.5) }' \
    || { echo "FAIL: Touch did not record the editor's move"; exit 1; }
echo "Touch recorded the editor's Vowel move; look at the screenshots in $shots"
