#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format describes; prints the files that do.
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
cd "$tools_dir/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${files[@]}" 2> /tmp/birds-format.log; then
    grep -oE '^[^:]+\.(cpp|h)' /tmp/birds-format.log | sort -u | sed 's/^/needs clang-format: /'
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format describes"
