#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, which no other program can share: Xvfb picks a
# free display number itself (-displayfd), taking it by creating its lock file exclusively, and
# reports it once it accepts connections. Two of these started at once get two displays.
# Usage: own-x-display.sh [Xvfb options...] -- <command> [arguments...]
# The command's exit status is the script's; the server is stopped when the command ends.
set -u
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
done
if [ $# -lt 2 ]; then
    echo "usage: $0 [Xvfb options...] -- <command> [arguments...]" >&2
    exit 2
fi
shift

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkfifo "$folder/display"
Xvfb -displayfd 3 -nolisten tcp "${options[@]}" 3>"$folder/display" >"$folder/server.log" 2>&1 &
server=$!
# Blocks until the server writes its number (it is then ready), or ends (end of file: no number).
number=
read -r -t 60 number <"$folder/display"
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    echo "$0: Xvfb did not start:" >&2
    cat "$folder/server.log" >&2
    kill "$server" 2>/dev/null
    exit 2
fi

DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
