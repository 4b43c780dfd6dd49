# Warnings and sanitizers apply to every target of the project.
function(solitaire_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SOLITAIRE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(SOLITAIRE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# One static library per source folder: every .cpp below DIR belongs to it, so adding a class is
# adding its two files.
#   solitaire_module(NAME DIR folder [EXCLUDE subfolder...] DEPS target...)
function(solitaire_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  foreach(excluded ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${M_DIR}/${excluded}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  solitaire_target_options(${name})
endfunction()

# One test program per tests/ folder, linked against the module it covers.
#   solitaire_tests(NAME DIR folder DEPS target...)
function(solitaire_tests name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
