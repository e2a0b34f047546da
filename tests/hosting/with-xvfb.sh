#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own: the server writes its display number to the descriptor
# it is given once it takes connections, so no number is guessed and nothing waits a fixed time.
set -euo pipefail
exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1920x1200x24 -nolisten tcp > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r -t 60 -u "$ready" number || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" "$@"
