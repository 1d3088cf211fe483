# One CTest entry per test executable; each runs under Wine through the cross-compiling emulator.
set(HB_TEST_TIMEOUT 300 CACHE STRING "Seconds before a hanging test executable is ended")

# hb_add_gtest(<target> SOURCES ... [LIBS ...] [TIMEOUT s] [SERIAL])
function(hb_add_gtest target)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE hb_common GTest::gtest_main GTest::gmock ${ARG_LIBS})
  add_test(NAME ${target} COMMAND ${target})
  set(timeout ${HB_TEST_TIMEOUT})
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  set_tests_properties(${target} PROPERTIES TIMEOUT ${timeout})
  if(ARG_SERIAL)
    set_tests_properties(${target} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# hb_add_benchmark(<target> SOURCES ... [LIBS ...]): built with everything, run by tools/bench.sh.
function(hb_add_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE hb_common benchmark ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin/bench")
  set_property(GLOBAL APPEND PROPERTY HB_BENCHMARKS ${target})
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order.
function(hb_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# hb_add_test_module(<target> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir]): a test module, a DLL
# named <target>.hbm, put into bin/modules beside harbor.exe unless another folder is given.
function(hb_add_test_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  set(output "${PROJECT_BINARY_DIR}/bin/modules")
  if(ARG_OUTPUT_DIRECTORY)
    set(output "${ARG_OUTPUT_DIRECTORY}")
  endif()
  # Sources may also be listed without the keyword.
  add_library(${target} MODULE ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE hb_common harbor_sdk ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".hbm" LIBRARY_OUTPUT_DIRECTORY "${output}")
endfunction()
