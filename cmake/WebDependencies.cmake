# The browser build (emscripten): the same target names as Dependencies.cmake, taken from the
# libraries web/build-deps.sh compiled from Debian's sources into SNAPLINE_WEB_DEPS. OpenAL and
# WebGL 2 are emscripten's own; each header-only library is reached through a folder holding it
# alone, never through the host's /usr/include.
set(SNAPLINE_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${SNAPLINE_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${SNAPLINE_WEB_DEPS}/lib/libstb.a")
  message(FATAL_ERROR "${SNAPLINE_WEB_DEPS}/lib holds no browser libraries: run ./scripts/setup.sh web, "
                      "which builds the browser's libraries first")
endif()

function(snap_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LINK;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDE)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDE})
  endif()
  if(ARG_LINK)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
  if(ARG_OPTIONS)
    target_link_options(${name} INTERFACE ${ARG_OPTIONS})
  endif()
endfunction()

set(_web "${SNAPLINE_WEB_DEPS}")
snap_web_library(SDL2::SDL2 INCLUDE "${_web}/sdl2/include/SDL2" LINK "${_web}/lib/libSDL2.a")
snap_web_library(SQLite::SQLite3 INCLUDE "${_web}/include/sqlite3" LINK "${_web}/lib/libsqlite3.a")
snap_web_library(nlohmann_json::nlohmann_json INCLUDE "${_web}/include/json")
snap_web_library(CLI11::CLI11 INCLUDE "${_web}/include/cli11")
# The browser build has no threads; nothing of ours starts one.
snap_web_library(Threads::Threads)
snap_web_library(PkgConfig::BULLET INCLUDE "${_web}/include/bullet" LINK "${_web}/lib/libbullet.a")
snap_web_library(PkgConfig::OPENAL OPTIONS "-lopenal")
snap_web_library(PkgConfig::GLESV2 OPTIONS "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
snap_web_library(PkgConfig::STB INCLUDE "${_web}/include/stb" "${_web}/include/stb/stb" LINK "${_web}/lib/libstb.a")

add_library(snap_bullet INTERFACE)
target_link_libraries(snap_bullet INTERFACE PkgConfig::BULLET)

# The standard library's missing C++20 <coroutine>, and the OpenAL extension header.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/web/include")
# Sequences resume each other by symmetric transfer, which LLVM 14 turns into a tail call only
# with wasm tail calls; exceptions carry the data errors up to the command line's message.
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
