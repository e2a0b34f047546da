#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own: the server writes its display number to the descriptor
# it is given once it takes connections, so no number is guessed and nothing waits a fixed time. It
# looks from :20 up, never at :0: with no DISPLAY the framework opens :0, so the plug-in inside a
# headless host (the Ardour tests) would join a display there and fall when the display ends.
set -euo pipefail
exec {ready}<> <(:)
Xvfb :20 -displayfd "$ready" -screen 0 1920x1200x24 -nolisten tcp > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r -t 60 -u "$ready" number || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" "$@"
