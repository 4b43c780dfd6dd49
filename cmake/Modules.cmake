# lld links the test programs, each over a hundred megabytes with its debug information, in a fifth
# of the CPU time GNU ld takes; without it, the default linker.
find_program(SOLITAIRE_LLD ld.lld)

# Warnings, sanitizers and the linker apply to every target of the project.
function(solitaire_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SOLITAIRE_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
  if(SOLITAIRE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(SOLITAIRE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # Position-dependent programs: the sanitizers' data for every checked spot, tens of megabytes in a
    # test program, would otherwise be relocated by the loader at each start, and each test runs in a
    # process of its own. Static libraries ignore link options.
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  if(SOLITAIRE_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# Headers that nearly every file includes, parsed once per build instead of once per file: the
# engine's precompiled header serves the libraries above it, test_support's the test programs (see
# solitaire_precompiled_headers). -Winvalid-pch makes a header that no longer fits the flags a warning,
# and so an error in CI, rather than a silent slow build. Since every file sees these headers, one
# that leaves out an include of its own still builds; CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without them and shows it.
set(SOLITAIRE_LIBRARY_PCH
  <algorithm> <chrono> <filesystem> <functional> <map> <memory> <mutex> <optional> <string>
  <string_view> <unordered_map> <vector> <fmt/format.h> <nlohmann/json.hpp> <SDL.h>)
set(SOLITAIRE_TEST_PCH ${SOLITAIRE_LIBRARY_PCH} <fstream> <thread> <gtest/gtest.h>)

# The precompiled header of a target: its own when it is the host, the host's otherwise. Sharing needs
# the same compiler flags, which every target gets from solitaire_target_options, and the same
# preprocessor options the headers depend on, which the engine's dependencies carry to every target
# above it.
function(solitaire_precompiled_headers target host)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  if(target STREQUAL host)
    if(host STREQUAL "test_support")
      target_precompile_headers(${target} PRIVATE ${SOLITAIRE_TEST_PCH})
    else()
      target_precompile_headers(${target} PRIVATE ${SOLITAIRE_LIBRARY_PCH})
    endif()
  else()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# With SOLITAIRE_UNITY_BUILD, a library or generator compiles its files in batches, each batch one
# translation unit: the templates and inline functions the files share are instantiated and compiled
# once per batch instead of once per file, which takes more than half off the libraries' compile time.
# The sanitizer and fuzz presets and CI's debug build use it; an everyday build compiles file by file,
# so an edit recompiles one file. The test programs always compile file by file: their fixtures live in
# unnamed namespaces, which GCC rightly reports (-Wsubobject-linkage) once such a file is included into
# another.
# A source file that cannot share a batch (two files' unnamed-namespace helpers of one name, or a type
# with a member of an unnamed-namespace type) is listed with solitaire_unity_alone.
function(solitaire_unity_build target)
  if(SOLITAIRE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

#   solitaire_unity_alone(file...): files compiled on their own in a unity build (paths as given to the
#   target, in the directory that defines it).
function(solitaire_unity_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# One static library per source folder: every .cpp below DIR belongs to it, so adding a class is
# adding its two files.
# Every library on the engine shares the engine's precompiled header; NO_PCH for one that does not
# build on the engine (the solver), whose flags differ.
#   solitaire_module(NAME DIR folder [EXCLUDE subfolder...] [NO_PCH] DEPS target...)
function(solitaire_module name)
  cmake_parse_arguments(M "NO_PCH" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  foreach(excluded ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${M_DIR}/${excluded}/")
  endforeach()
  if(NOT sources)
    # A folder whose classes have not arrived yet: a header-only module.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  solitaire_target_options(${name})
  solitaire_unity_build(${name})
  if(NOT M_NO_PCH)
    solitaire_precompiled_headers(${name} engine)
  endif()
endfunction()

# One test program per tests/ folder, linked against the module it covers.
#   solitaire_tests(NAME DIR folder [EXCLUDE subfolder...] DEPS target...)
function(solitaire_tests name)
  cmake_parse_arguments(M "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  foreach(excluded ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${M_DIR}/${excluded}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${M_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    SOLITAIRE_ASSETS_DIR="${SOLITAIRE_ASSETS_DIR}"
    SOLITAIRE_GENERATED_DIR="${SOLITAIRE_GENERATED_DIR}"
    SOLITAIRE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  solitaire_target_options(${name})
  solitaire_precompiled_headers(${name} test_support)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
