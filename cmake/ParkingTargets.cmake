# Helpers shared by every folder's CMakeLists.txt.
#
# Sources are gathered by glob (CONFIGURE_DEPENDS), so a new file joins its
# library without touching any CMake file. Each folder's library is a set of
# objects; the top level links them into two shared libraries, the engine
# (json, engine, the mapper) and the game (framework, ui and the game's own
# folders). Every object in them is kept, so a file that only registers types
# is never dropped, and each build holds one copy of each rather than one per
# executable. Executables name the folder libraries they need (parking_engine,
# parking_ui, ...); parking_link() links the shared library holding each.

set(PARKING_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

set(PARKING_WARNINGS -Wall -Wextra -Wpedantic)

# Calls inside a library may be inlined and bound directly, as in a static link.
add_compile_options(-fno-semantic-interposition)

# Debug sections compressed, in objects and in what is linked from them: a
# third of the disk for three builds side by side.
add_compile_options(-gz)
add_link_options(-gz)

if(PARKING_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(PARKING_SANITIZE STREQUAL "fuzzer")
  # Coverage for libFuzzer in every library; the fuzz targets add the driver. clang 14 cannot
  # build a coroutine with coverage, ASan and the "function" check together ("Cannot represent
  # a difference across sections"): that one check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(PARKING_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# parking_library(<name> DIRS <dir>... [EXCLUDE <regex>] [DEPS <target>...]
#                  [PRIVATE_DEPS <target>...])
# A folder library: the objects of every .cpp below the given folders (relative
# to the calling CMakeLists.txt), less the paths matching EXCLUDE, to be linked
# into one of the shared libraries by parking_shared_library(). Headers are
# included from the repository root: #include "json/json_reader.h".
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
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PARKING_ROOT})
  target_compile_options(${name} PRIVATE ${PARKING_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# parking_shared_library(<name> OUTPUT <file name> PARTS <folder library>...
#                        [DEPS <target>...] [CHECK])
# The shared library lib<file name>.so from the folder libraries that exist,
# linked against DEPS (shared libraries made before it). Each part's own
# third-party libraries are linked here, privately. CHECK makes a library that
# nothing links or loads: it only proves that its parts need nothing beyond
# DEPS (the folders' order inside one shared library).
function(parking_shared_library name)
  cmake_parse_arguments(ARG "CHECK" "OUTPUT" "PARTS;DEPS" ${ARGN})
  parking_existing(parts ${ARG_PARTS})
  if(NOT parts)
    return()
  endif()
  add_library(${name} SHARED)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT})
  target_include_directories(${name} PUBLIC ${PARKING_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads PRIVATE ${parts})
  # Everything a library needs is linked into it (nothing is left for the
  # program to bring), and nothing it does not use is loaded with it. Calls
  # between its own functions are bound when it is linked, not by the loader
  # at every start (data, vtables and type info still bind at load, so
  # programs and libraries keep sharing one copy of each).
  target_link_options(${name} PRIVATE "LINKER:--as-needed" "LINKER:-Bsymbolic-functions")
  if(NOT PARKING_SANITIZE)
    target_link_options(${name} PRIVATE "LINKER:-z,defs")
  endif()
  if(ARG_CHECK)
    return()
  endif()
  foreach(part ${parts})
    set_property(GLOBAL PROPERTY PARKING_SHARED_OF_${part} ${name})
  endforeach()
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

# parking_link(<target> <library>...): link the shared libraries holding the
# given folder libraries, kept even where the target calls nothing in them
# directly, so that their registrations run.
function(parking_link target)
  set(libs)
  foreach(lib ${ARGN})
    get_property(shared GLOBAL PROPERTY PARKING_SHARED_OF_${lib})
    if(shared)
      list(APPEND libs ${shared})
    else()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  target_link_libraries(${target} PRIVATE ${libs})
  target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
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
  parking_link(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    PARKING_SOURCE_DIR="${PARKING_ROOT}"
    PARKING_BENCH_DATA_DIR="${PARKING_ROOT}/../shared/bench-data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}"
    WORKING_DIRECTORY ${PARKING_ROOT})
endfunction()
