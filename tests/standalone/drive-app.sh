#!/usr/bin/env bash
# Runs a program on the X display this script is given (DISPLAY), as a user would start it, and reports
# what it showed and how it ended, one fact a line:
#   window <name>   every visible top-level window, a second after the awaited one appeared
#   exit <status>   how the program ended after SIGTERM ("hung" when it had to be killed)
#   output <line>   what the program printed
# Usage: own-x-display.sh [Xvfb options] -- drive-app.sh <regex of the window to await> <program> [arguments...]
# SCREENSHOT=<file.png> also saves the whole screen (ImageMagick's import) before the SIGTERM.
set -u
awaited=$1
shift
log=$(mktemp)
"$@" >"$log" 2>&1 &
pid=$!

for _ in $(seq 200); do
    xdotool search --onlyvisible --name "$awaited" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
sleep 1
for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "window $(xdotool getwindowname "$id")"
done
if [ -n "${SCREENSHOT:-}" ]; then
    import -window root "$SCREENSHOT"
fi

kill -TERM "$pid" 2>/dev/null
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid"
    echo "exit hung"
else
    wait "$pid"
    echo "exit $?"
fi
sed 's/^/output /' "$log"
rm -f "$log"
