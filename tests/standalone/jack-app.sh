#!/usr/bin/env bash
# The Standalone app among JACK programs. A dummy JACK server of the test's own is started and awaited,
# then the app on an X display of its own (Xvfb) with a home of its own whose settings choose JACK. The
# app must open JACK (its output ports appear on the server), and a note played on its on-screen
# keyboard must reach its JACK output, recorded there by jack_rec.
# Usage: jack-app.sh <the Standalone program>
set -euo pipefail
app=$1
source "${BASH_SOURCE[0]%/*}/app-session.sh"

# A server no other program uses, that clients never start by themselves.
export JACK_DEFAULT_SERVER="birds-test-$$"
export JACK_NO_START_SERVER=1
export JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
await 20 "the JACK server" jack_wait -c

open_display

# The app's settings, as its Audio/MIDI Settings dialog writes them, choose JACK.
export HOME="$work/home"
mkdir -p "$HOME/.config"
cat >"$HOME/.config/Zorvel Birds.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
</PROPERTIES>
SETTINGS

"$app" >"$work/app.log" 2>&1 &
pids+=($!)
app_pid=$!
await 30 "the app's window" xdotool search --onlyvisible --name '^Zorvel Birds$'
await 30 "the app's JACK output ports" bash -c 'jack_lsp | grep -v "^system:" | grep -q "out"'
ports=$(jack_lsp | grep -v '^system:' | grep 'out' | head -n 2)
echo "the app's JACK output ports: $(tr '\n' ' ' <<<"$ports")"
kill -0 "$app_pid"

# Record the app's output while a key of its on-screen keyboard is held: the keyboard runs along the
# bottom of the window.
mapfile -t recorded_ports <<<"$ports"
jack_rec -f "$work/take.wav" -d 4 "${recorded_ports[@]}" >"$work/rec.log" 2>&1 &
rec=$!
pids+=($rec)
await 10 "the recorder's ports" bash -c 'jack_lsp | grep -q "^jackrec:"'
window=$(xdotool search --onlyvisible --name '^Zorvel Birds$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 2 + 7)) $((HEIGHT - 20)) mousedown 1
sleep 1.5
xdotool mouseup 1
wait "$rec"

peak=$(sox "$work/take.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "peak of the recorded take: $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || { echo "the note did not reach the JACK output"; cat "$work/app.log"; exit 1; }
