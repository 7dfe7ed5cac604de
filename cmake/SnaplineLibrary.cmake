# One library per source folder. Components and asset loaders register themselves from static
# initialisers, which a static archive would drop, so the folders are object libraries and every
# executable takes all their objects (snap_link_everything).
#
#   snap_library(<name> <folder;folder...> [EXCLUDE files...] [PUBLIC deps...] [PRIVATE deps...])
#
# Every folder's headers are reached from src/ ("engine/scene/Engine.h"); a dependency listed
# PRIVATE (the third-party library the folder wraps) is seen by that folder alone.
set_property(GLOBAL PROPERTY SNAP_LIBRARIES "")

# The standard headers nearly every file of ours includes, parsed once per target instead of once
# per file. Every file still includes what it uses: a build with SNAPLINE_PCH=OFF must pass.
set(SNAP_PRECOMPILED <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <vector>)

function(snap_precompile target)
  if(SNAPLINE_PCH)
    target_precompile_headers(${target} PRIVATE ${SNAP_PRECOMPILED} ${ARGN})
  endif()
endfunction()

function(snap_library name folders)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} snapline_warnings)
  snap_precompile(${name})
  set_property(GLOBAL APPEND PROPERTY SNAP_LIBRARIES ${name})
endfunction()

# Links every library above into an executable, objects and all.
function(snap_link_everything target)
  get_property(libraries GLOBAL PROPERTY SNAP_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${libraries} snapline_warnings)
endfunction()
