# Sourced by the scripts that drive the Standalone app: a work folder and the processes started in it
# (`pids`), both gone when the script ends, and `await`. `open_display` starts an Xvfb of the script's
# own (it picks a free display itself and says which once it accepts connections) and exports DISPLAY.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command every tenth of a second for up to `seconds`: await <seconds> <what> <command...>.
await() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq $((seconds * 10))); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    echo "not seen within ${seconds} s: $what"
    return 1
}

open_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    await 20 "the X display" test -s "$work/display"
    export DISPLAY=":$(head -n1 "$work/display")"
}
