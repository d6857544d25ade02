# The browser build's libraries: the same imported targets as Dependencies.cmake, made from
# what scripts/web-deps builds with Emscripten (build/web-deps/) and from Debian's header-only
# libraries, so that no other CMake file needs to know which platform it builds for.
set(HB_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
  "Folder of the browser build's libraries (made by scripts/web-deps)")
if(NOT EXISTS "${HB_WEB_DEPS}/stamp")
  message(FATAL_ERROR "The browser build's libraries are missing from ${HB_WEB_DEPS}: run "
    "scripts/web-deps (scripts/web runs it for you).")
endif()
if(HB_BUILD_BENCH)
  message(FATAL_ERROR "The benchmarks do not build for the browser: configure with "
    "HB_BUILD_BENCH=OFF (the web preset does).")
endif()
set(prefix "${HB_WEB_DEPS}/prefix")
set(headers "${HB_WEB_DEPS}/headers")

# The code throws and catches (bad data, the store), so exceptions stay on, as WebAssembly's
# own: Emscripten's JavaScript-based ones route every call that has a cleanup through a
# JavaScript trampoline. The routines' symmetric transfer needs wasm tail calls. libc++ 13 keeps the coroutine types in
# std::experimental; the shim puts them where C++20 has them, for this build only.
# Emscripten's own SDL (the first version, written in JavaScript) stays out of both the
# include path and the link.
add_compile_options(-fwasm-exceptions -mtail-call -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1)
# Where the program's package puts the game data (see hb_package_program).
set(HB_PACKAGED_CONTENT /hivebreak/data)
add_compile_definitions(HB_PACKAGED_CONTENT="${HB_PACKAGED_CONTENT}")
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
# Our archives are linked whole (components register themselves); CMake knows how for the
# usual platforms only, and wasm-ld takes the same flags as GNU ld.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

function(hb_web_library name)  # name [library files...] with INCLUDE dirs, DEFINES, LINK ...
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES;INCLUDE;DEFINES;LINK;LINK_OPTIONS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(file IN LISTS arg_FILES)
    list(APPEND files "${prefix}/lib/${file}")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_LINK_LIBRARIES "${files};${arg_LINK}"
    INTERFACE_LINK_OPTIONS "${arg_LINK_OPTIONS}")
endfunction()

hb_web_library(glm::glm INCLUDE "${headers}")
hb_web_library(nlohmann_json::nlohmann_json INCLUDE "${headers}")
hb_web_library(CLI11::CLI11 INCLUDE "${headers}")
# Debian ships fmt and spdlog compiled for the host only; both serve as header-only libraries.
hb_web_library(fmt::fmt INCLUDE "${headers}" DEFINES FMT_HEADER_ONLY=1)
hb_web_library(spdlog::spdlog INCLUDE "${headers}" DEFINES SPDLOG_FMT_EXTERNAL LINK fmt::fmt)
hb_web_library(PkgConfig::STB FILES libstb.a INCLUDE "${headers}/stb")
hb_web_library(SQLite::SQLite3 FILES libsqlite3.a INCLUDE "${prefix}/include")
hb_web_library(PkgConfig::BULLET FILES libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDE "${prefix}/include/bullet")
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  hb_web_library(Recast::${lib} FILES lib${lib}.a INCLUDE "${prefix}/include/recastnavigation")
endforeach()
# SDL's Emscripten backend calls into the JavaScript helpers listed in the file (their names
# start with a dollar sign, which no shell would pass on).
hb_web_library(SDL2::SDL2 FILES libSDL2.a INCLUDE "${prefix}/include/SDL2"
  LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/sdl-library-functions.txt")
hb_web_library(PkgConfig::SDL2_MIXER FILES libSDL2_mixer.a INCLUDE "${prefix}/include/SDL2"
  LINK SDL2::SDL2)
# OpenGL ES 3.0 is WebGL 2, provided by Emscripten itself; there is no loader to link.
hb_web_library(PkgConfig::EPOXY LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
if(HB_BUILD_TESTS)
  # Test programs run under node on the real file system (the fixtures, temporary folders),
  # each with a temporary folder of its own, and end with their status. Their link leaves
  # out the whole-module optimisation, which would cost a couple of minutes per program (the
  # code itself is optimised as the game's is).
  hb_web_library(GTest::gtest FILES libgtest.a INCLUDE "${prefix}/include"
    LINK_OPTIONS -O1 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/cmake/web/test-environment.js")
  hb_web_library(GTest::gmock FILES libgmock.a INCLUDE "${prefix}/include" LINK GTest::gtest)
  hb_web_library(GTest::gtest_main FILES libgtest_main.a LINK GTest::gtest)
  hb_web_library(GTest::gmock_main FILES libgmock_main.a LINK GTest::gmock)
endif()

# The program as the page's script: hivebreak.js and hivebreak.wasm, the game data packed as
# hivebreak.data, and our own page (web/index.html) beside them. The same script runs under
# node, where it reads and writes the real file system (web/runtime.js).
function(hb_package_program target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  file(GLOB_RECURSE data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@${HB_PACKAGED_CONTENT}"
    "SHELL:--extern-pre-js ${web}/prelude.js" "SHELL:--pre-js ${web}/runtime.js"
    -lidbfs.js -lnodefs.js -sEXIT_RUNTIME=1 -sENVIRONMENT=web,node
    "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','ccall']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/prelude.js ${web}/runtime.js ${data})
  set(page ${CMAKE_BINARY_DIR}/index.html)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${page}
    DEPENDS ${web}/index.html VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${page})
endfunction()
