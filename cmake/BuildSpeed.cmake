# Precompiled headers. Most sources include the JSON library and the same standard headers,
# which take longer to parse than many of those sources take to compile (about 2 s of CPU for
# the JSON header alone); each library and program parses them once instead of once a source.
# Switch off to check that every source includes what it uses.
option(OMBRELUNE_PCH "Precompile the headers most sources include" ON)
if(OMBRELUNE_PCH)
  set(OMBRELUNE_PCH_HEADERS <nlohmann/json.hpp> <algorithm> <cstdint> <functional> <map>
    <memory> <optional> <string> <string_view> <vector>)
  set(OMBRELUNE_PCH_TARGETS ombrelune_platform ombrelune_backend ombrelune_tools)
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
    target_precompile_headers(${target} PRIVATE ${OMBRELUNE_PCH_HEADERS})
  endforeach()
  if(TARGET ombrelune_tests)
    target_precompile_headers(ombrelune_tests PRIVATE ${OMBRELUNE_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endif()
