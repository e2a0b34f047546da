#!/usr/bin/env bash
# The Standalone app's CPU while its editor sits idle: nothing playing, no mouse movement. Starts its
# own Xvfb (the display number chosen by the server itself), starts the app, waits for its window,
# lets it settle, then reads the process's CPU time over the measured interval from /proc.
#
# usage: bench/editor/idle-cpu.sh [path/to/Standalone/Zorvel\ Birds] [seconds=10] [width=936] [height=620]
# Prints: idle_cpu_percent=<share of one core>, then each thread that used any.
set -euo pipefail

app=${1:-build/ZorvelBirds_artefacts/Release/Standalone/Zorvel Birds}
seconds=${2:-10}
width=${3:-936}
height=${4:-620}
[[ -x $app ]] || { echo "idle-cpu: no app at $app (build ZorvelBirds_Standalone)" >&2; exit 2; }

work=$(mktemp -d)
cleanup() {
    [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$fd" number || { echo "idle-cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

# A home of its own: no saved window size or language from the user's settings.
HOME="$work" "$app" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 1 300); do
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    kill -0 "$app_pid" 2>/dev/null || { echo "idle-cpu: the app quit" >&2; cat "$work/app.log" >&2; exit 1; }
    sleep 0.1
done
[[ -n $window ]] || { echo "idle-cpu: no window appeared" >&2; exit 1; }
xdotool windowsize "$window" "$width" "$height" 2>/dev/null || true
xdotool mousemove 1900 1190 2>/dev/null || true # the pointer away from the window
sleep 2 # the first paints and the bank loading over

ticks=$(getconf CLK_TCK)
# utime + stime of the process and of each of its threads, by thread id and name.
sample() {
    awk '{ print "all", $14 + $15 }' "/proc/$app_pid/stat"
    for task in /proc/"$app_pid"/task/*; do
        echo "${task##*/}:$(tr ' ' '_' <"$task/comm") $(awk '{ print $14 + $15 }' "$task/stat")"
    done
}
sample >"$work/before"
sleep "$seconds"
sample >"$work/after"

awk -v hz="$ticks" -v s="$seconds" -v w="$width" -v h="$height" '
    NR == FNR { before[$1] = $2; next }
    { used[$1] = $2 - before[$1] }
    END {
        printf "idle_cpu_percent=%.2f (%d s, %dx%d, %d ticks/s)\n", 100 * used["all"] / hz / s, s, w, h, hz
        for (t in used) if (t != "all" && used[t] > 0) printf "  thread %s: %.2f %%\n", t, 100 * used[t] / hz / s
    }' "$work/before" "$work/after"
