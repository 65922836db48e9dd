# Helpers shared by every folder's CMakeLists.txt.
#
# Sources are gathered by glob (CONFIGURE_DEPENDS), so a new file joins its
# library without touching any CMake file. Libraries are static and linked whole
# (WHOLE_ARCHIVE), so a file that only registers types is never dropped.

set(PARKING_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

set(PARKING_WARNINGS -Wall -Wextra -Wpedantic)

if(PARKING_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(PARKING_SANITIZE STREQUAL "fuzzer")
  # Coverage for libFuzzer in every library; the fuzz targets add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(PARKING_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# parking_library(<name> DIRS <dir>... [EXCLUDE <regex>] [DEPS <target>...]
#                  [PRIVATE_DEPS <target>...])
# A static library from every .cpp below the given folders (relative to the
# calling CMakeLists.txt), less the paths matching EXCLUDE. Headers are included
# from the repository root: #include "json/json_reader.h".
function(parking_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    message(STATUS "${name}: no sources yet, not built")
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PARKING_ROOT})
  target_compile_options(${name} PRIVATE ${PARKING_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL PROPERTY PARKING_DEPS_${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
endfunction()

# The libraries `lib` stands on, itself included, lowest last.
function(parking_closure out)
  set(result)
  foreach(lib ${ARGN})
    if(lib MATCHES "^parking_" AND TARGET ${lib} AND NOT lib IN_LIST result)
      list(APPEND result ${lib})
      get_property(deps GLOBAL PROPERTY PARKING_DEPS_${lib})
      parking_closure(sub ${deps})
      foreach(d ${sub})
        if(NOT d IN_LIST result)
          list(APPEND result ${d})
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# parking_existing(<out> <library>...): those of the libraries built so far.
function(parking_existing out)
  set(result)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      list(APPEND result ${lib})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# parking_link_whole(<target> <library>...): link the libraries and everything
# of ours they stand on whole, each exactly once, so that per-file registrations
# survive. The archives are named by file: CMake's WHOLE_ARCHIVE feature refuses
# a library that also arrives as a plain transitive dependency.
function(parking_link_whole target)
  parking_closure(libs ${ARGN})
  set(files)
  foreach(lib ${libs})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
endfunction()

# parking_test(<name> [DIRS <dir>...] [SOURCES <file>...] [EXCLUDE <regex>]
#              LIBS <library>... [LABELS <label>...] [DEPS <target>...])
# One GoogleTest executable from every .cpp below the given folders of tests/
# (plus SOURCES, less EXCLUDE); each test case becomes a ctest entry.
# Label "threads" marks tests that also run under ThreadSanitizer in CI;
# label "slow" marks tests left out of the sanitizer passes.
function(parking_test name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;SOURCES;LIBS;LABELS;DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  foreach(lib ${ARG_LIBS})
    if(NOT TARGET ${lib})
      message(STATUS "${name}: ${lib} is not built yet, test skipped")
      return()
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${PARKING_WARNINGS})
  target_include_directories(${name} PRIVATE ${PARKING_ROOT})
  parking_link_whole(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    PARKING_SOURCE_DIR="${PARKING_ROOT}"
    PARKING_BENCH_DATA_DIR="${PARKING_ROOT}/../shared/bench-data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}"
    WORKING_DIRECTORY ${PARKING_ROOT})
endfunction()
