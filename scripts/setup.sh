#!/usr/bin/env bash
# Sets Snapline up on a Debian 12 machine: installs what is missing, builds, then either starts
# the game ("run", extra arguments go to the game) or runs every test in the release and the
# sanitizer builds, then each fuzz target for a short while ("test"; docs/FUZZING.md).
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-run}"
[ $# -gt 0 ] && shift

packages=(
    build-essential cmake pkg-config
    libsdl2-dev libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    fonts-dejavu-core fonts-comfortaa
    clang-14 libclang-rt-14-dev llvm-14
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "setup: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs="$(nproc 2>/dev/null || echo 2)"

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

install_missing
case "$mode" in
    run)
        build release
        exec ./build/release/snapline "$@"
        ;;
    test)
        build release
        ctest --preset release -j "$jobs"
        build debug
        ctest --preset debug -j "$jobs"
        # A crash, a leak, undefined behaviour or a hang the fuzzers find fails the command; the
        # input that did it is kept in build/fuzz/fuzz/crashes/<target>/.
        build fuzz
        ctest --preset fuzz -j "$jobs"
        ;;
    *)
        echo "usage: scripts/setup.sh [run [game flags...] | test]" >&2
        exit 2
        ;;
esac
