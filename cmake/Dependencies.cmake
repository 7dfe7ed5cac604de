# Every library comes from Debian 12's packages (scripts/setup.sh installs them); the browser
# build takes them from Debian's sources instead.
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
# "bullet" is the float build; "bullet-float64" would change btScalar to double.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(SNAPLINE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SNAPLINE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet's headers live in their own folder and include each other by bare name: SYSTEM, so its
# warnings stay its own.
add_library(snap_bullet INTERFACE)
target_link_libraries(snap_bullet INTERFACE PkgConfig::BULLET)
get_target_property(_bullet_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(snap_bullet SYSTEM INTERFACE ${_bullet_inc})
