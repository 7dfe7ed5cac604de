#!/usr/bin/env bash
# Sets Snapline up on a Debian 12 machine: installs what is missing, builds, then either starts
# the game ("run", extra arguments go to the game) or runs every test in the release and the
# sanitizer builds, each fuzz target for a short while (docs/FUZZING.md), then the browser build
# and its test in headless Chromium ("test"). "web" builds the browser page into
# build/web/site/, "serve-web" serves it on 127.0.0.1 (port $PORT, default 8080).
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

# The browser build: emscripten and the tools that build its libraries from Debian's sources
# (web/build-deps.sh), Chromium for its test. npm comes with Node.js where that is not Debian's.
web_packages=(emscripten binaryen chromium tcl dpkg-dev python3 fonts-comfortaa)
command -v npm >/dev/null || web_packages+=(npm)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs="$(nproc 2>/dev/null || echo 2)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs deb-src twins of the machine's deb lines, kept in a file of our own.
add_source_lists() {
    local list=/etc/apt/sources.list.d/snapline-src
    [ -f "$list.sources" ] || [ -f "$list.list" ] && return 0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list.sources" >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "$list.list" >/dev/null
    fi
    $sudo apt-get update -qq
}

# The browser's libraries (once), the game with em++, and the page in build/web/site/; then
# puppeteer-core for the browser test, into build/web/node/.
build_web() {
    install_missing "${web_packages[@]}"
    add_source_lists
    WEB_JOBS="$jobs" ./web/build-deps.sh
    NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
    NODE_PATH=/usr/share/nodejs cmake --build --preset web -j "$jobs"
    if [ ! -d build/web/node/node_modules/puppeteer-core ]; then
        mkdir -p build/web/node
        cp tests/web/package.json build/web/node/package.json
        (cd build/web/node && npm install --no-audit --no-fund --loglevel=error)
    fi
}

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

install_missing "${packages[@]}"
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
        # The page in headless Chromium: the first tutorial by taps, a save across a reload.
        build_web
        node tests/web/play.mjs
        ;;
    web)
        build_web
        echo "setup: the page is in build/web/site/ (./scripts/setup.sh serve-web serves it)"
        ;;
    serve-web)
        [ -f build/web/site/snapline.wasm ] || build_web
        port="${PORT:-8080}"
        echo "setup: serving build/web/site/ on http://127.0.0.1:$port/ (Ctrl-C stops)"
        exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
        ;;
    *)
        echo "usage: scripts/setup.sh [run [game flags...] | test | web | serve-web]" >&2
        exit 2
        ;;
esac
