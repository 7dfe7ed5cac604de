#!/usr/bin/env bash
# Builds the game's libraries for the browser once, from Debian's source packages, into
# build/web-deps/ (SDL2, Bullet and SQLite compiled with emscripten; the header-only libraries
# each in an include folder of its own). Emscripten's downloadable ports need the network at
# build time, so none is used. Run by scripts/setup.sh web; a finished step is not redone.
set -euo pipefail
cd "$(dirname "$0")/.."
deps="$PWD/build/web-deps"
src="$deps/src"
jobs="${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emscripten's tools need Debian's acorn
mkdir -p "$src" "$deps/include" "$deps/lib"

# Source packages not unpacked yet (folders named <package>-<version>).
fetch_sources() {
    local wanted=()
    for p in libsdl2 bullet sqlite3; do
        ls -d "$src/$p"-*/ >/dev/null 2>&1 || wanted+=("$p")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    echo "web-deps: fetching the sources of ${wanted[*]}"
    (cd "$src" && apt-get source -qq "${wanted[@]}")
}

build_sdl2() {
    [ -f "$deps/lib/libSDL2.a" ] && return 0
    echo "web-deps: SDL2 (its configure step takes minutes)"
    local dir
    dir="$(ls -d "$src"/libsdl2-*/ | head -1)"
    emcmake cmake -S "$dir" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
        -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DCMAKE_INSTALL_PREFIX="$deps/sdl2" >"$deps/sdl2-configure.log" 2>&1 ||
        { tail -30 "$deps/sdl2-configure.log"; exit 1; }
    cmake --build "$deps/sdl2-build" -j "$jobs" >"$deps/sdl2-build.log" 2>&1 ||
        { tail -30 "$deps/sdl2-build.log"; exit 1; }
    cmake --install "$deps/sdl2-build" >/dev/null
    cp "$deps/sdl2/lib/libSDL2.a" "$deps/lib/libSDL2.a"
}

# Bullet's three unity sources, in the float build the native game links.
build_bullet() {
    [ -f "$deps/lib/libbullet.a" ] && return 0
    echo "web-deps: Bullet"
    local dir obj="$deps/bullet-obj"
    dir="$(ls -d "$src"/bullet-*/ | head -1)src"
    mkdir -p "$obj"
    local pids=()
    for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
        em++ -O2 -w -I"$dir" -c "$dir/$unit.cpp" -o "$obj/$unit.o" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p"; done
    emar rcs "$deps/lib/libbullet.a" "$obj"/*.o
    rm -rf "$deps/include/bullet"
    mkdir -p "$deps/include/bullet"
    (cd "$dir" && find . -name '*.h' -exec cp --parents {} "$deps/include/bullet/" \;)
}

# The amalgamation is made on the host (it needs tclsh), then compiled without threads.
build_sqlite() {
    [ -f "$deps/lib/libsqlite3.a" ] && return 0
    echo "web-deps: SQLite"
    local dir
    dir="$(ls -d "$src"/sqlite3-*/ | head -1)"
    if [ ! -f "$dir/sqlite3.c" ]; then
        (cd "$dir" && { [ -f Makefile ] || ./configure >/dev/null; } && make sqlite3.c >/dev/null)
    fi
    emcc -O2 -w -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$dir/sqlite3.c" -o "$deps/sqlite3.o"
    emar rcs "$deps/lib/libsqlite3.a" "$deps/sqlite3.o"
    mkdir -p "$deps/include/sqlite3"
    cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$deps/include/sqlite3/"
}

# Debian links stb as a compiled library; the browser build compiles the three parts the game
# uses from the same headers.
build_stb() {
    [ -f "$deps/lib/libstb.a" ] && return 0
    echo "web-deps: stb"
    printf '%s\n' '#define STB_IMAGE_IMPLEMENTATION' '#include <stb_image.h>' \
        '#define STB_IMAGE_WRITE_IMPLEMENTATION' '#include <stb_image_write.h>' \
        '#define STB_TRUETYPE_IMPLEMENTATION' '#include <stb_truetype.h>' >"$deps/stb.c"
    emcc -O2 -w -I"$deps/include/stb/stb" -c "$deps/stb.c" -o "$deps/stb.o"
    emar rcs "$deps/lib/libstb.a" "$deps/stb.o"
}

# Header-only libraries from Debian's -dev packages, each alone in its own folder, so that no
# other host header can be reached from the browser build.
link_headers() {
    mkdir -p "$deps/include/json" "$deps/include/cli11" "$deps/include/stb"
    ln -sfn /usr/include/nlohmann "$deps/include/json/nlohmann"
    ln -sfn /usr/include/CLI "$deps/include/cli11/CLI"
    ln -sfn /usr/include/stb "$deps/include/stb/stb"
}

if [ $# -gt 0 ]; then  # named steps only, e.g. "build_bullet build_sqlite"
    for step in "$@"; do "$step"; done
    exit 0
fi
fetch_sources
# SDL's configure is slow and single-threaded: the other libraries build beside it.
build_sdl2 &
sdl=$!
build_bullet
build_sqlite
link_headers
build_stb
wait "$sdl"
echo "web-deps: ready in $deps"
