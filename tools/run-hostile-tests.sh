#!/usr/bin/env bash
# The instrument under hostile input, after the quick tests of tools/run-tests.sh: the suites below
# built with AddressSanitizer and UndefinedBehaviorSanitizer, the thread test under ThreadSanitizer,
# and every fuzz harness of tests/fuzz for BIRDS_FUZZ_SECONDS seconds (20) from its seeds. Any
# sanitizer report, broken invariant or crash fails the run; a fuzz harness leaves the input that
# broke it in the build folder (tests/fuzz/<harness>-crash-…).
#
# The sanitized suites are those that take what a host or a user hands the instrument: banks (and the
# rules the bank tool judges them by), saved states and presets, MIDI and parameters, the editor's
# notes, language codes and text, and the thread test. The others run in the plain build only, to keep
# this stage within CI's time: the editor's, scene's and document suites (the thread test opens the
# editor and runs its timer under both sanitizers), the tests that host the built VST3 module, start
# the installed app or run the built tools, and the programs that replace the process's allocator to
# count allocations, which AddressSanitizer must own.
#
# BIRDS_HOSTILE_BUILD names the build folders' prefix (build-hostile: build-hostile-asan and
# build-hostile-tsan). For long fuzzing see tools/run-fuzzers.sh.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
source "$tools_dir/sanitizer-build.sh"
cd "$tools_dir/.."
bash tools/install-deps.sh
prefix=${BIRDS_HOSTILE_BUILD:-build-hostile}
jobs=$(nproc)
suites=(bank_tests bank_rules_tests state_tests preset_tests engine_tests engine_output_tests shell_tests language_tests
    species_tests text_shaping_tests text_layout_tests thread_tests)
fuzzers=("${birds_fuzz_harnesses[@]/#/fuzz_}")

# A test that wants an X display starts one of its own; every other test must find none, and never a
# neighbour's server at the default display, which the framework falls back to when DISPLAY is unset.
export DISPLAY=:4095
# The suites also catch a use of a function's stack after it returned (slower, so not while fuzzing long).
ASAN_OPTIONS=$ASAN_OPTIONS:detect_stack_use_after_return=1

birds_sanitizer_build "$prefix-asan" address,undefined -DBIRDS_FUZZ=ON \
    -DBIRDS_FUZZ_SECONDS="${BIRDS_FUZZ_SECONDS:-20}"
cmake --build "$prefix-asan" --parallel "$jobs" --target "${suites[@]}" "${fuzzers[@]}"
# Only the suites built: CTest lists the others as <suite>_NOT_BUILT, and the tests that drive a
# program in a window of its own (the hosted editors and controls, the app on JACK and its presets) are
# programs of their own, built in the plain build only.
(cd "$prefix-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 900 -LE fuzz \
    -E '_NOT_BUILT$|^hosted_(editor|lv2_editor|controls)_tests$|^standalone_(app_plays_through_jack|user_preset_reopens_with_its_bird_and_controls)$')
(cd "$prefix-asan" && ctest --output-on-failure --parallel "$jobs" -L fuzz)

birds_sanitizer_build "$prefix-tsan" thread
cmake --build "$prefix-tsan" --parallel "$jobs" --target thread_tests
(cd "$prefix-tsan" && ctest --output-on-failure --timeout 900 -R '^HostThreads\.')
