# Sourced by the scripts of the hostile-input stage: configures a clang build folder with sanitizers. Usage:
# birds_sanitizer_build FOLDER SANITIZERS [cmake options...]. -O1 keeps the sanitizers' reports
# readable, the build short and the fuzzers quick; line tables give the reports their file and line; the framework's
# headers are precompiled, since these builds have no compiler cache.
birds_sanitizer_build() {
    local folder=$1 sanitizers=$2
    shift 2
    # ThreadSanitizer runs one short test: its build is unoptimised, which compiles faster.
    local level=-O1
    [ "$sanitizers" = thread ] && level=-O0
    local flags="$level -gline-tables-only -DNDEBUG"
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
        -DBIRDS_SANITIZE="$sanitizers" -DBIRDS_PRECOMPILE_FRAMEWORK=ON -DBIRDS_BUILD_BENCHMARKS=OFF "$@"
}

# The fuzz harnesses of tests/fuzz (targets fuzz_<name>), and the sanitizers' run-time options: a report
# stops the program, and the suppression files beside this script say what is suppressed and why.
birds_fuzz_harnesses=(bank state stream language text)
birds_sanitizer_tools=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$birds_sanitizer_tools/lsan-suppressions.txt"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$birds_sanitizer_tools/tsan-suppressions.txt"
