# Precompiled headers. Most sources include the JSON library and the same standard headers,
# which take longer to parse than many of those sources take to compile (about 2 s of CPU for
# the JSON header alone). They are precompiled once, by a target of their own, and every
# library and program of the game reuses that; a precompiled header of the sanitized debug
# build is about 100 MB, so one per target would cost about as much as it saves. The targets
# that compile with SDL's flags (_DEFAULT_SOURCE and others, which change the standard headers)
# and the tests (which add GoogleTest) have their own. Switch off to check that every source includes what it uses.
option(OMBRELUNE_PCH "Precompile the headers most sources include" ON)
if(OMBRELUNE_PCH)
  set(OMBRELUNE_PCH_HEADERS <nlohmann/json.hpp> <algorithm> <cstdint> <functional> <map>
    <memory> <optional> <string> <string_view> <vector>)
  add_library(ombrelune_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/Pch.cpp)
  target_link_libraries(ombrelune_pch PRIVATE ombrelune_warnings nlohmann_json::nlohmann_json)
  target_precompile_headers(ombrelune_pch PRIVATE ${OMBRELUNE_PCH_HEADERS})
  foreach(target ombrelune_platform ombrelune_tools)
    target_precompile_headers(${target} PRIVATE ${OMBRELUNE_PCH_HEADERS})
  endforeach()
  set(OMBRELUNE_PCH_TARGETS ombrelune_backend)
  foreach(layer IN LISTS OMBRELUNE_LAYERS)
    get_target_property(type layer_${layer} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND OMBRELUNE_PCH_TARGETS layer_${layer})
    endif()
  endforeach()
  foreach(target ombrelune-content ombrelune-backend ombrelune_bench)
    if(TARGET ${target})
      list(APPEND OMBRELUNE_PCH_TARGETS ${target})
    endif()
  endforeach()
  foreach(target IN LISTS OMBRELUNE_PCH_TARGETS)
    target_precompile_headers(${target} REUSE_FROM ombrelune_pch)
  endforeach()
  if(TARGET ombrelune_tests)
    target_precompile_headers(ombrelune_tests PRIVATE ${OMBRELUNE_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endif()

# Every program and library of the build, in this folder and those below it.
function(ombrelune_build_targets out directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    ombrelune_build_targets(more ${folder})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
ombrelune_build_targets(OMBRELUNE_BUILD_TARGETS ${CMAKE_SOURCE_DIR})

# The linker. A clean test build links the sanitized game several times (the game, the content
# tool, the tests, the benchmarks, the fuzz smoke program), each some hundreds of megabytes
# with its debug information; mold links such a program in a fraction of GNU ld's time, lld
# in about a third. The first of them installed is taken, unless OMBRELUNE_LINKER names one
# (mold, lld, gold, bfd; "default": the compiler's own choice).
set(OMBRELUNE_LINKER "" CACHE STRING "The linker (mold, lld, gold, bfd, default); empty: mold or lld when installed")
set(linker "${OMBRELUNE_LINKER}")
if(linker STREQUAL "")
  find_program(OMBRELUNE_MOLD mold)
  find_program(OMBRELUNE_LLD ld.lld)
  if(OMBRELUNE_MOLD)
    set(linker mold)
  elseif(OMBRELUNE_LLD)
    set(linker lld)
  endif()
endif()
if(linker AND NOT linker STREQUAL "default")
  message(STATUS "Linker: ${linker}")
  foreach(target IN LISTS OMBRELUNE_BUILD_TARGETS)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_link_options(${target} PRIVATE -fuse-ld=${linker})
    endif()
  endforeach()
endif()

# Debug information of the sanitized debug build (the test build): line tables only (-g1).
# That is all a sanitizer report or a backtrace reads (functions, files and lines), and it
# takes about a fifth less compile time than full information (-g) and makes objects and
# programs a quarter smaller. -DOMBRELUNE_FULL_DEBUG_INFO=ON keeps full information, for a
# debugger's view of variables.
option(OMBRELUNE_FULL_DEBUG_INFO "Full debug information in the sanitized debug build" OFF)
if((OMBRELUNE_SANITIZE OR OMBRELUNE_TSAN) AND CMAKE_BUILD_TYPE STREQUAL "Debug"
    AND NOT OMBRELUNE_FULL_DEBUG_INFO)
  foreach(target IN LISTS OMBRELUNE_BUILD_TARGETS)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
      target_compile_options(${target} PRIVATE -g1)
    endif()
  endforeach()
endif()
