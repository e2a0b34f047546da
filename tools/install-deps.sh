#!/usr/bin/env bash
# Installs what building and testing Zorvel Birds needs on Debian bookworm (run as root).
set -euo pipefail
tools_dir=${BASH_SOURCE[0]%/*}; [[ $tools_dir == "${BASH_SOURCE[0]}" ]] && tools_dir=.
source "$tools_dir/script-arguments.sh"
export DEBIAN_FRONTEND=noninteractive
packages=(
    build-essential cmake ninja-build pkg-config git python3 patch
    juce-modules-source
    libflac-dev libvorbis-dev libogg-dev
    libharfbuzz-dev libfribidi-dev libfontconfig-dev libfreetype-dev
    fonts-noto-core fonts-noto-cjk
    libgtest-dev libgmock-dev libbenchmark-dev
    librsvg2-bin sox xvfb xauth xdotool desktop-file-utils clang-format
    lilv-utils ardour
    libjack-jackd2-dev jackd2
    libx11-dev libxtst-dev
    clang libclang-rt-14-dev llvm
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
