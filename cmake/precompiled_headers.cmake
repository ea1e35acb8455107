# Precompiled headers: the heavy headers nearly every file of a target reads
# (the standard library, nlohmann json, spdlog, Qt, GoogleTest and the shared
# test fixtures) are parsed once per target instead of once per file. Only
# stable headers belong here: a change to one rebuilds the whole target.
# Targets with the same compile flags share one (REUSE_FROM). On by default
# with clang, which reads of a precompiled header only what a file uses; GCC
# loads it whole (hundreds of megabytes for the test programs' fixtures), which
# costs a file more than parsing its headers did.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(POS_PCH_DEFAULT ON)
else()
  set(POS_PCH_DEFAULT OFF)
endif()
option(POS_PRECOMPILED_HEADERS "Precompile the headers every file of a target reads" ${POS_PCH_DEFAULT})

set(POS_PCH_STD <algorithm> <chrono> <functional> <map> <memory> <optional> <set> <stdexcept> <string>
  <string_view> <tuple> <utility> <vector>)
# Below the screens: no Qt.
set(POS_PCH_CORE ${POS_PCH_STD} <nlohmann/json.hpp> <spdlog/spdlog.h> <domain/core/record.h>
  <platform/debug_log.h> <platform/service_registry.h>)
set(POS_PCH_QT <QApplication> <QHBoxLayout> <QLabel> <QPainter> <QPointer> <QTimer> <QVBoxLayout> <QWidget>)
set(POS_PCH_TEST <gmock/gmock.h> <gtest/gtest.h> <support/log_capture.h>)

# Clang records its inputs' times in a precompiled header, which ccache
# cannot hash.
function(pos_pch_without_timestamps target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

function(pos_precompile_headers target)
  if(POS_PRECOMPILED_HEADERS AND TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
    pos_pch_without_timestamps(${target})
  endif()
endfunction()

function(pos_reuse_precompiled_headers target from)
  if(POS_PRECOMPILED_HEADERS AND TARGET ${target} AND TARGET ${from})
    target_precompile_headers(${target} REUSE_FROM ${from})
    pos_pch_without_timestamps(${target})
  endif()
endfunction()

# ccache caches a file built with a precompiled header only when told that the
# header's macros and __TIME__ cannot change what it would hash.
if(POS_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
