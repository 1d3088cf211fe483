# Third-party code: installed by tools/setup.sh, built here for the target, never committed.
set(HB_DEPS_DIR "${PROJECT_SOURCE_DIR}/deps" CACHE PATH "Folder that tools/setup.sh fills")
set(HB_DEPS_SRC "${HB_DEPS_DIR}/src")
foreach(dep pugixml hidapi benchmark)
  if(NOT EXISTS "${HB_DEPS_SRC}/${dep}")
    message(FATAL_ERROR "${HB_DEPS_SRC}/${dep} is missing: run tools/setup.sh first")
  endif()
endforeach()

# Third-party code is built without our warnings.
function(hb_third_party target)
  target_compile_options(${target} PRIVATE -w)
endfunction()

# pugixml, wide-character mode for every user.
add_library(pugixml STATIC "${HB_DEPS_SRC}/pugixml/src/pugixml.cpp")
target_include_directories(pugixml SYSTEM PUBLIC "${HB_DEPS_SRC}/pugixml/src")
target_compile_definitions(pugixml PUBLIC PUGIXML_WCHAR_MODE)
hb_third_party(pugixml)

# hidapi, Windows backend (loads hid.dll at run time).
add_library(hidapi STATIC "${HB_DEPS_SRC}/hidapi/windows/hid.c")
target_include_directories(hidapi SYSTEM PUBLIC "${HB_DEPS_SRC}/hidapi/hidapi" "${HB_DEPS_SRC}/hidapi/windows")
target_link_libraries(hidapi PUBLIC setupapi cfgmgr32)
hb_third_party(hidapi)

# Google Benchmark.
file(GLOB HB_BENCHMARK_SOURCES "${HB_DEPS_SRC}/benchmark/src/*.cc")
list(FILTER HB_BENCHMARK_SOURCES EXCLUDE REGEX "benchmark_main\\.cc$")
add_library(benchmark STATIC ${HB_BENCHMARK_SOURCES})
target_include_directories(benchmark SYSTEM PUBLIC "${HB_DEPS_SRC}/benchmark/include")
target_compile_definitions(benchmark PUBLIC BENCHMARK_STATIC_DEFINE PRIVATE HAVE_STD_REGEX HAVE_STEADY_CLOCK)
target_link_libraries(benchmark PUBLIC shlwapi)
hb_third_party(benchmark)
add_library(benchmark_main STATIC "${HB_DEPS_SRC}/benchmark/src/benchmark_main.cc")
target_link_libraries(benchmark_main PUBLIC benchmark)
hb_third_party(benchmark_main)

# GoogleTest from Debian's source copy.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# Boost, header-only, through a folder that holds only the boost headers.
add_library(boost_headers INTERFACE)
target_include_directories(boost_headers SYSTEM INTERFACE "${HB_DEPS_DIR}/boost-include")
target_compile_definitions(boost_headers INTERFACE BOOST_ALL_NO_LIB)
add_library(boost_asio INTERFACE)
target_link_libraries(boost_asio INTERFACE boost_headers ws2_32 mswsock)

# zlib for MinGW, the static library: the programs need no zlib1.dll beside them.
set(ZLIB_USE_STATIC_LIBS ON)
find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)
find_package(ZLIB REQUIRED)

# wxWidgets (MSW port, static) and libpng, built for the target by tools/build-deps.sh into
# deps/target. Only platform/ includes wx headers.
set(HB_GUI_PREFIX "${HB_DEPS_DIR}/target")
if(NOT EXISTS "${HB_GUI_PREFIX}/.built")
  message(FATAL_ERROR "${HB_GUI_PREFIX} is missing: run tools/build-deps.sh first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HB_GUI_PREFIX}")
find_package(wxWidgets 3.2 CONFIG REQUIRED COMPONENTS base core adv aui ribbon propgrid
             PATHS "${HB_GUI_PREFIX}/lib/cmake" NO_DEFAULT_PATH)
# One target for the whole GUI base: the libraries in link order plus the system libraries that a
# static wx needs.
add_library(hb_wx INTERFACE)
target_link_libraries(hb_wx INTERFACE wx::propgrid wx::ribbon wx::aui wx::adv wx::core wx::base
                      comctl32 uxtheme oleacc shlwapi version winspool comdlg32 ole32 oleaut32 uuid rpcrt4 gdiplus msimg32)
target_compile_definitions(hb_wx INTERFACE __WXMSW__ wxUSE_GUI=1)
