#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb picks a free display itself and says which one
# (-displayfd), so two runs at once never share a display.
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
until [ -s "$dir/display" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "with-own-display: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=:$(cat "$dir/display") "$@"
