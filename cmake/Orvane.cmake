# Shared build rules of the engine's folders, its tests and its benchmarks.

if(ORVANE_SANITIZE)
  list(JOIN ORVANE_SANITIZE "," orvane_sanitizers)
  add_compile_options(-fsanitize=${orvane_sanitizers} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${orvane_sanitizers})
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
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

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
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  orvane_warnings(${target})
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

# orvane_test(<folder> SOURCES ... LIBRARIES ... [ENVIRONMENT ...])
# One GoogleTest binary per folder, test_<folder>, labelled with the folder.
function(orvane_test folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
  set(target test_${folder})
  add_executable(${target} ${ARG_SOURCES})
  orvane_warnings(${target})
  orvane_link_program(${target} ${ARG_LIBRARIES})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES LABELS ${folder} ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# orvane_xvfb_test(<folder> <name> FILTER <gtest filter> SCREEN <WxHxD> [ENVIRONMENT ...])
# Runs the tests of test_<folder> that FILTER selects once more under an X
# server of their own, with SDL on X11: tests that need a real window system
# (window styles, full screen). The server must not reset when one test's
# connection closes, or the next test finds no display.
function(orvane_xvfb_test folder name)
  cmake_parse_arguments(ARG "" "FILTER;SCREEN" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${name}
    COMMAND xvfb-run -a -s "-screen 0 ${ARG_SCREEN} -noreset" $<TARGET_FILE:test_${folder}>
            --gtest_filter=${ARG_FILTER}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${name} PROPERTIES
    LABELS ${folder} ENVIRONMENT "SDL_VIDEODRIVER=x11;${ARG_ENVIRONMENT}")
endfunction()

# orvane_benchmark(<name> SOURCES ... LIBRARIES ...)
function(orvane_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  set(target bench_${name})
  add_executable(${target} ${ARG_SOURCES})
  orvane_warnings(${target})
  orvane_link_program(${target} ${ARG_LIBRARIES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
endfunction()
