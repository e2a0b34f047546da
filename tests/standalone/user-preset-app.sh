#!/usr/bin/env bash
# A user preset kept in the Standalone app, as a user keeps one, on an X display of the test's own (Xvfb)
# with a home of its own: a factory preset chosen from Options > Presets, another bird from the species
# list, then Options > Save preset... writes "Mi zorzal" into the user's VST3 preset folder. The app is
# closed (keeping its state), its state dropped, and started again: Options > Open preset... opens the
# file, and the state the app keeps when it closes must have the bird and the thirteen controls it had
# when the preset was saved. The mouse goes where the window's default layout puts each control.
# Usage: user-preset-app.sh <the Standalone program>
set -euo pipefail
app=$1
source "${BASH_SOURCE[0]%/*}/app-session.sh"

open_display
export HOME="$work/home"
mkdir -p "$HOME/.config"
settings="$HOME/.config/Zorvel Birds.settings"
preset="$HOME/.vst3/presets/Plovek Company/Zorvel Birds/Mi zorzal.vstpreset"

start_app() {
    "$app" >>"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    await 30 "the app's window" xdotool search --onlyvisible --name '^Zorvel Birds$'
    window=$(xdotool search --onlyvisible --name '^Zorvel Birds$' | head -n1)
}
# Closes the app as the desktop does; it keeps its state in its settings.
stop_app() {
    kill -TERM "$app_pid"
    await 20 "the app's end" bash -c "! kill -0 $app_pid"
}
# Clicks at a place of a window until `then` holds: a window that has just appeared, or just lost a
# menu, may not take the first click yet.
click() {
    local target=$1 x=$2 y=$3 what=$4
    shift 4
    for _ in $(seq 10); do
        xdotool mousemove --window "$target" "$x" "$y" click 1
        await 2 "$what" "$@" >/dev/null && return 0
    done
    echo "not seen after ten clicks: $what"; [ -n "${SHOT:-}" ] && import -window root "$SHOT"
    return 1
}
menu_open() { xdotool search --onlyvisible --name '^menu$'; }
# The species list opens inside the editor, not as a window of its own: it shows as its highlighted
# first row, light where the closed list's box is dark.
species_list_open() {
    local geometry x y
    geometry=$(xdotool getwindowgeometry --shell "$window")
    x=$(sed -n 's/^X=//p' <<<"$geometry")
    y=$(sed -n 's/^Y=//p' <<<"$geometry")
    import -window root -crop "1x1+$((x + 589))+$((y + 70))" -depth 8 txt:- 2>/dev/null \
        | awk -F'[(,)]' 'NR == 2 { exit !(($3 + $4 + $5) / 3 > 150) }'
}
species_list_closed() { ! species_list_open; }
menu_closed() { ! menu_open; }
options() { click "$window" 38 14 "the Options menu" menu_open; }
dialog() { xdotool search --onlyvisible --name "^$1\$" | head -n1; }

# The state the app keeps, as lines "birdID <id>" and "<parameter> <value>".
kept_state() {
    python3 - "$settings" <<'PY'
import re, struct, sys
import xml.etree.ElementTree as ET
text = open(sys.argv[1], encoding="utf-8").read()
encoded = re.search(r'name="filterState" val="([^"]*)"', text).group(1)
size, chars = encoded.split(".", 1)
table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
data = bytearray(int(size))
for i, c in enumerate(chars):  # the framework's own base64: six bits a character, lowest bit first
    v = table.index(c)
    for bit in range(6):
        pos = i * 6 + bit
        if pos < len(data) * 8 and (v >> bit) & 1:
            data[pos // 8] |= 1 << (pos % 8)
length = struct.unpack("<I", data[4:8])[0]
root = ET.fromstring(bytes(data[8:8 + length]))
print("birdID", root.get("birdID"))
for param in root.findall("PARAM"):
    if param.get("id") != "species":
        print(param.get("id"), param.get("value"))
PY
}

start_app
# Options > Presets > "Valle lejano" (the third factory preset), then "Zorzal americano" from the
# species list (its seventh bird).
options
xdotool mousemove --window "$window" 80 56
await 10 "the Presets submenu" bash -c '[ "$(xdotool search --onlyvisible --name "^menu$" | wc -l)" -ge 2 ]'
xdotool mousemove --window "$window" 319 57
click "$window" 319 101 "the menu closing" menu_closed
click "$window" 594 74 "the species list" species_list_open
click "$window" 543 220 "the species list closing" species_list_closed

# Options > Save preset... (its third item), the file's name, Return.
options
click "$window" 104 79 "the Save preset dialog" xdotool search --onlyvisible --name '^Save preset$'
save=$(dialog "Save preset")
xdotool mousemove --window "$save" 307 435 click 1
xdotool type --delay 20 "Mi zorzal"
xdotool key Return
await 10 "the preset file" test -s "$preset"
stop_app
kept_state >"$work/saved.txt"

# Started again without its state: the defaults, the default bird.
python3 - "$settings" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(re.sub(r'\s*<VALUE name="filterState" val="[^"]*"/>', "", text))
PY
start_app
# Options > Open preset... (its fourth item), the file's name, Return.
options
click "$window" 104 101 "the Open preset dialog" xdotool search --onlyvisible --name '^Open preset$'
open=$(dialog "Open preset")
xdotool mousemove --window "$open" 307 435 click 1
xdotool type --delay 20 "Mi zorzal.vstpreset"
xdotool key Return
await 10 "the Open preset dialog closing" bash -c '! xdotool search --onlyvisible --name "^Open preset$"'
stop_app
kept_state >"$work/opened.txt"

echo "kept when the preset was saved:"; cat "$work/saved.txt"
grep -qx "birdID turdus-migratorius" "$work/saved.txt" || { echo "the bird chosen was not kept"; exit 1; }
grep -qx "echo 0.6000000238418579" "$work/saved.txt" || { echo "the factory preset's echo was not kept"; exit 1; }
diff "$work/saved.txt" "$work/opened.txt" || { echo "the opened preset differs from the saved one"; exit 1; }
echo "the preset reopened with the same bird and controls"
