#!/usr/bin/env bash
# Long fuzzing: every harness of tests/fuzz at once, one core each at low priority, for
# BIRDS_FUZZ_MINUTES minutes (30), in the AddressSanitizer build of tools/run-hostile-tests.sh.
# The corpora grow in BIRDS_FUZZ_CORPORA (build-hostile-asan/long-corpus), one folder per harness,
# and carry over from run to run; the seeds stay in the repository. Each harness's log ends with
# libFuzzer's final figures (executions, edges, features, corpus size); an input that broke
# something is left beside it as <harness>-crash-… (leak-, timeout-, oom-).
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
source "$tools_dir/sanitizer-build.sh"
cd "$tools_dir/.."
bash tools/install-deps.sh
build=${BIRDS_HOSTILE_BUILD:-build-hostile}-asan
corpora=${BIRDS_FUZZ_CORPORA:-$build/long-corpus}
seconds=$(( ${BIRDS_FUZZ_MINUTES:-30} * 60 ))

birds_sanitizer_build "$build" address,undefined -DBIRDS_FUZZ=ON
harnesses=("${birds_fuzz_harnesses[@]}")
cmake --build "$build" --parallel "$(nproc)" --target "${harnesses[@]/#/fuzz_}"

mkdir -p "$corpora"
pids=()
for harness in "${harnesses[@]}"; do
    mkdir -p "$corpora/$harness"
    options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=3072
        -artifact_prefix="$corpora/$harness-")
    [ -f "tests/fuzz/$harness.dict" ] && options+=(-dict="tests/fuzz/$harness.dict")
    [ "$harness" = text ] && options+=(-max_len=16384)
    nice -n 10 "$build/tests/fuzz/fuzz_$harness" "${options[@]}" "$corpora/$harness" "tests/fuzz/seeds/$harness" \
        > "$corpora/$harness.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!harnesses[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "fuzz_${harnesses[$i]} stopped on a finding: see $corpora/${harnesses[$i]}.log" >&2
        status=1
    fi
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: .*corp' "$corpora/${harnesses[$i]}.log" | tail -3 || true
done
exit $status
