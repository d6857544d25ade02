# How each library is found; see the project's dependency notes for why each is done this way.
# The browser build (the web preset, Emscripten's toolchain) has its own file with the same
# target names.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/DependenciesWeb.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)

# The desktop program is a plain executable; the browser's packs its data and page with it.
function(hb_package_program target)
endfunction()

find_package(glm REQUIRED CONFIG)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
if(HB_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Recast/Detour ships neither a CMake package nor a pkg-config file: find the headers and
# each library by hand and wrap them as imported targets.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY NAMES ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${RECAST_${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

# Bullet through pkg-config: Debian's BulletConfig.cmake carries relative include paths.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
