# Every library comes from Debian 12's packages (scripts/setup.sh installs them).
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

add_library(snapline_deps INTERFACE)
target_link_libraries(snapline_deps INTERFACE SDL2::SDL2 SQLite::SQLite3 nlohmann_json::nlohmann_json
                                              CLI11::CLI11 PkgConfig::BULLET PkgConfig::OPENAL
                                              PkgConfig::GLESV2 PkgConfig::STB Threads::Threads)
# Library headers are not ours to warn about.
get_target_property(_bullet_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(snapline_deps SYSTEM INTERFACE ${_bullet_inc})
