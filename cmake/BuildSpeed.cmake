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
