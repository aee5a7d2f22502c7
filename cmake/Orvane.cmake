# Shared build rules of the engine's folders, its tests and its benchmarks.
#
# Paths come from the engine's own tree (ORVANE_SOURCE_DIR, ORVANE_BINARY_DIR),
# never from CMAKE_SOURCE_DIR: the engine also builds as a subproject of
# another project (add_subdirectory), where that is the other project's.

get_filename_component(ORVANE_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(ORVANE_BINARY_DIR ${PROJECT_BINARY_DIR})

# --- Build speed
#
# The budget: CI (release build and tests, sanitizer build and tests, thread
# sanitizer build of the threaded suites) runs on 2 cores well inside 30
# minutes for the whole system. What keeps it there:
# - unity builds: the sources of one target compile in batches, so each
#   batch reads the engine's, the standard library's and GoogleTest's
#   headers once. Code must stay unity-safe: no two sources of one target
#   may define the same name in an anonymous namespace or as static; give a
#   file's helpers a namespace of their own, and undefine file-local macros.
# - lld instead of the BFD linker: the programs link engine libraries whole.
# - test sources, which are mostly GoogleTest's macros, compile with less
#   optimisation than the engine (ORVANE_TEST_OPTIMIZATION).
option(ORVANE_UNITY_BUILD "Compile each target's sources in batches" ON)
set(ORVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
set(ORVANE_TEST_OPTIMIZATION "" CACHE STRING
    "Optimisation option for test sources only, such as -O1 (empty: the build type's)")

option(ORVANE_USE_LLD "Link with lld when the compiler accepts it" ON)
if(ORVANE_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" ORVANE_HAVE_LLD)
  if(ORVANE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(ORVANE_SANITIZE)
  list(JOIN ORVANE_SANITIZE "," orvane_sanitizers)
  add_compile_options(-fsanitize=${orvane_sanitizers} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${orvane_sanitizers})
  # Reports need file and line; line tables are enough for that. A build type
  # that asks for full debug information keeps it.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" orvane_build_type)
  if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${orvane_build_type}}" MATCHES "(^| )-g")
    add_compile_options(-g1)
  endif()
  if("undefined" IN_LIST ORVANE_SANITIZE)
    # A report must fail the test that caused it, not scroll past.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# The fuzz build instruments every library for coverage; only the fuzz
# targets link libFuzzer's own main.
if(ORVANE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVANE_BUILD_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/FuzzCoverageIgnore.txt)
endif()

# Unity batches and the lighter optimisation of test code for one target.
function(orvane_build_speed target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${ORVANE_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_BATCH_SIZE})
  cmake_parse_arguments(ARG "TEST_CODE" "" "" ${ARGN})
  if(ARG_TEST_CODE AND ORVANE_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE ${ORVANE_TEST_OPTIMIZATION})
  endif()
endfunction()

# Warnings apply to our own code only; third-party headers come in as SYSTEM.
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# orvane_library(<folder> SOURCES ... [DEPENDS ...])
# One static library per engine folder, named orvane_<folder>. Headers are
# included by folder from the root: #include "core/Core_Object.h".
function(orvane_library folder)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_NAME)
    set(target ${ARG_NAME})
  else()
    set(target orvane_${folder})
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${ORVANE_SOURCE_DIR})
  # The headers are C++20: programs of other projects that include them too.
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  orvane_warnings(${target})
  orvane_build_speed(${target})
  set_property(GLOBAL APPEND PROPERTY ORVANE_LIBRARIES ${target})
endfunction()

# Collects the engine libraries that <target> reaches through its links.
function(orvane_collect_libraries out)
  set(pending ${ARGN})
  set(seen "")
  get_property(engine_libraries GLOBAL PROPERTY ORVANE_LIBRARIES)
  while(pending)
    list(POP_FRONT pending item)
    if(NOT item IN_LIST engine_libraries OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(links ${item} LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Links engine libraries into a program so that every object file of them is
# kept. The class registry fills itself from static registration objects,
# which a plain static link would drop when nothing else refers to their
# object file.
function(orvane_link_program target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  orvane_collect_libraries(libraries ${ARGN})
  set(archives "")
  foreach(library IN LISTS libraries)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  if(archives)
    target_link_options(${target} PRIVATE
      "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  endif()
endfunction()

# orvane_test(<folder> SOURCES ... LIBRARIES ... [ENVIRONMENT ...]
#             [THREADED] [XVFB_ONLY <gtest pattern>...])
# One GoogleTest binary per folder, test_<folder>; each of its tests is an
# entry of its own labelled with the folder (ctest -R, ctest -L <folder>),
# and the whole suite one more (below).
# THREADED: the suite runs threads of the engine's own and joins the
# thread-sanitizer run (target orvane_threaded_tests, ctest -L threaded).
# XVFB_ONLY: tests that run only in their orvane_xvfb_test entry, left out of
# the ordinary entries instead of showing there as skipped.
function(orvane_test folder)
  cmake_parse_arguments(ARG "THREADED" "" "SOURCES;LIBRARIES;ENVIRONMENT;XVFB_ONLY;APART" ${ARGN})
  set(target test_${folder})
  add_executable(${target} ${ARG_SOURCES})
  orvane_warnings(${target})
  orvane_build_speed(${target} TEST_CODE)
  orvane_link_program(${target} ${ARG_LIBRARIES})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${ORVANE_SOURCE_DIR}/tests)
  set(filter "*")
  if(ARG_XVFB_ONLY)
    list(JOIN ARG_XVFB_ONLY ":" excluded)
    set(filter "-${excluded}")
  endif()
  if(ARG_ENVIRONMENT)
    # Test discovery splits a property's list once more than it quotes it,
    # so an ENVIRONMENT property would hand the discovered tests only its
    # first variable. Running the program (its discovery too) through
    # `cmake -E env` hands over every one.
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ARG_ENVIRONMENT}")
  endif()
  # Discovery runs every program at ctest's start; a sanitized program on a
  # busy machine can take longer than the default 5 s to list its tests.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER ${filter}
    WORKING_DIRECTORY ${ORVANE_BINARY_DIR}/bin
    PROPERTIES LABELS ${folder})
  set_property(GLOBAL APPEND PROPERTY ORVANE_TESTS ${target})
  if(ARG_THREADED)
    set_property(GLOBAL APPEND PROPERTY ORVANE_THREADED_TESTS ${target})
  endif()
  # The suite also runs whole, in one process, as the entry
  # test_<folder>.WholeSuite labelled "ci": what CI runs (ctest -L ci). A
  # process for every test costs the program's start and the engines'
  # set-up each time, several times the tests' own work. Suites that start
  # threads of their own are labelled "threaded" too (ctest -L threaded),
  # for the thread sanitizer and the run on a busy machine; the
  # thread-sanitizer flavour builds only those.
  #
  # APART names pairs of an entry name and a gtest filter: those tests leave
  # the whole suite and run as the entry test_<folder>.<name> of their own
  # (labelled like it), so that ctest runs a long group beside the rest of
  # the suite instead of after it.
  if(ARG_THREADED OR NOT "thread" IN_LIST ORVANE_SANITIZE)
    set(labels ci)
    if(ARG_THREADED)
      list(APPEND labels threaded)
    endif()
    set(whole ${filter})
    set(apart ${ARG_APART})
    while(apart)
      list(POP_FRONT apart name group)
      if(whole STREQUAL "*")
        set(whole "-${group}")
      else()
        string(APPEND whole ":${group}")
      endif()
      add_test(NAME ${target}.${name}
        COMMAND ${target} --gtest_filter=${group}
        WORKING_DIRECTORY ${ORVANE_BINARY_DIR}/bin)
      set_tests_properties(${target}.${name} PROPERTIES
        LABELS "${labels}" ENVIRONMENT "${ARG_ENVIRONMENT}" TIMEOUT 1200)
    endwhile()
    add_test(NAME ${target}.WholeSuite
      COMMAND ${target} --gtest_filter=${whole}
      WORKING_DIRECTORY ${ORVANE_BINARY_DIR}/bin)
    set_tests_properties(${target}.WholeSuite PROPERTIES
      LABELS "${labels}" ENVIRONMENT "${ARG_ENVIRONMENT}" TIMEOUT 1200)
  endif()
endfunction()

# orvane_xvfb_test(<folder> <name> FILTER <gtest filter> SCREEN <WxHxD> [ENVIRONMENT ...])
# Runs the tests of test_<folder> that FILTER selects under an X
# server of their own, with SDL on X11: tests that need a real window system
# (window styles, full screen). The server must not reset when one test's
# connection closes, or the next test finds no display.
function(orvane_xvfb_test folder name)
  cmake_parse_arguments(ARG "" "FILTER;SCREEN" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${name}
    COMMAND xvfb-run -a -s "-screen 0 ${ARG_SCREEN} -noreset" $<TARGET_FILE:test_${folder}>
            --gtest_filter=${ARG_FILTER}
    WORKING_DIRECTORY ${ORVANE_BINARY_DIR}/bin)
  set_tests_properties(${name} PROPERTIES
    LABELS "${folder};ci" ENVIRONMENT "SDL_VIDEODRIVER=x11;${ARG_ENVIRONMENT}")
endfunction()

# orvane_benchmark(<name> SOURCES ... LIBRARIES ...)
function(orvane_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  set(target bench_${name})
  add_executable(${target} ${ARG_SOURCES})
  orvane_warnings(${target})
  orvane_build_speed(${target})
  orvane_link_program(${target} ${ARG_LIBRARIES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
endfunction()
