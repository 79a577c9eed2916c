# One helper per kind of target, so that compile settings live here only.

set(HRB_PCH_HEADERS
  <QtCore/QString>
  <QtCore/QList>
  <QtCore/QHash>
  <QtCore/QObject>
  <QtCore/QDateTime>
  <QtWidgets/QWidget>
  <memory>
  <vector>)

# Test code: hrb_add_test targets, what tests/ and bench/ folders build, and
# targets given TEST. Line tables are all the debug information it needs (a
# stack in a failure names file and line): a third of the object size of
# full debug information, and less to compile and link.
function(hrb_is_test_code target out)
  file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if("TEST" IN_LIST ARGN OR "/${where}/" MATCHES "/(tests|bench)/")
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# Precompiled headers, one per kind of target, built once and reused by every
# target of that kind. GCC takes a precompiled header only when the macros it
# depends on and the code generation are the same, so the kinds are what
# differs: hidden visibility (plug-ins and what they are made of) and test
# code (GoogleTest's macros, line tables only).
function(hrb_pch_donor hidden test out)
  set(donor HrbPch)
  set(headers ${HRB_PCH_HEADERS})
  if(hidden)
    string(APPEND donor Hidden)
  endif()
  if(test)
    string(APPEND donor Test)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(NOT TARGET ${donor})
    set(source ${CMAKE_BINARY_DIR}/HrbPchDonor.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "")
    endif()
    add_library(${donor} OBJECT ${source})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    if(hidden)
      set_target_properties(${donor} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
    hrb_common_settings(${donor} ${test})
    target_link_libraries(${donor} PRIVATE Qt6::Widgets)
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  set(${out} ${donor} PARENT_SCOPE)
endfunction()

function(hrb_common_settings target test)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QT_NO_FOREACH QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  if(test)
    target_compile_options(${target} PRIVATE $<$<AND:$<CONFIG:RelWithDebInfo>,$<COMPILE_LANGUAGE:CXX>>:-g1>)
    # The same GoogleTest macros in every test target, whether it links
    # GoogleTest or not, so that one precompiled header serves them all.
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
  endif()
endfunction()

# hrb_apply_settings(TARGET [TEST]): warnings, Qt's macros and a precompiled
# header for every C++ target.
function(hrb_apply_settings target)
  hrb_is_test_code(${target} test ${ARGN})
  hrb_common_settings(${target} ${test})
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT HRB_NO_PCH AND sources)
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    if(visibility STREQUAL "hidden")
      set(hidden ON)
    else()
      set(hidden OFF)
    endif()
    hrb_pch_donor(${hidden} ${test} donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
    # Lets ccache's preprocessor mode hash a source that uses the header: it
    # matches sources whose text differs only in comments (rcc's output
    # names each resource file by its absolute path in one).
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
  endif()
endfunction()

# hrb_add_library(NAME SOURCES ... LIBS ...): a shared library of the program folder.
function(hrb_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(HRB_FUZZ)
    # The sanitizers' runtime lives in the fuzz program: static libraries.
    add_library(${name} STATIC ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  hrb_apply_settings(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# hrb_add_genre_plugin(NAME SOURCES ... LIBS ...): a plug-in of the program
# folder, loaded by name; only its extern "C" entry points are visible. Test
# plug-ins set their own LIBRARY_OUTPUT_DIRECTORY afterwards.
function(hrb_add_genre_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${HRB_BIN_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  hrb_apply_settings(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# hrb_add_program(NAME SOURCES ... LIBS ...)
function(hrb_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  hrb_apply_settings(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# hrb_add_test(NAME SOURCES ... LIBS ... [QTEST]): GoogleTest by default (with a
# QApplication on the offscreen platform), a QtTest executable with QTEST.
# Tests live outside the program folder; they find it, and every other folder
# they read, at run time through platform/testing/TestFolders.h.
function(hrb_add_test name)
  cmake_parse_arguments(ARG "QTEST" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  hrb_apply_settings(${name} TEST)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    INSTALL_RPATH "${HRB_BIN_DIR}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(ARG_QTEST)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} HrbTestSupport Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} HrbTestSupport HrbGTestMain GTest::gtest GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# hrb_sources(PREFIX file... [LIBS lib...]): what a part folder's Sources.cmake
# adds to the library of the folder that includes it: the files, named
# relative to the part folder, to PREFIX_SOURCES and the libraries to
# PREFIX_LIBS.
function(hrb_sources prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  # Inside a function this is still the folder of the calling Sources.cmake.
  set(files ${ARG_UNPARSED_ARGUMENTS})
  list(TRANSFORM files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  set(${prefix}_SOURCES ${${prefix}_SOURCES} ${files} PARENT_SCOPE)
  set(${prefix}_LIBS ${${prefix}_LIBS} ${ARG_LIBS} PARENT_SCOPE)
endfunction()

# hrb_add_checks([PARTS part...]): the tests/ and bench/ folders of this folder
# and of its part folders, the tests when testing and the benchmarks when
# Google Benchmark is there; each only where the folder exists.
function(hrb_add_checks)
  cmake_parse_arguments(ARG "" "" "PARTS" ${ARGN})
  set(kinds)
  if(BUILD_TESTING)
    list(APPEND kinds tests)
  endif()
  if(benchmark_FOUND)
    list(APPEND kinds bench)
  endif()
  set(subs ${kinds})
  foreach(part IN LISTS ARG_PARTS)
    foreach(kind IN LISTS kinds)
      list(APPEND subs ${part}/${kind})
    endforeach()
  endforeach()
  foreach(sub IN LISTS subs)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()

# hrb_add_parts_library(NAME PREFIX PARTS part... LIBS lib...): a shared
# library made of part folders, each listing its files in a Sources.cmake
# (through hrb_sources with PREFIX), with the parts' tests and benchmarks.
function(hrb_add_parts_library name prefix)
  cmake_parse_arguments(ARG "" "" "PARTS;LIBS" ${ARGN})
  set(${prefix}_SOURCES)
  set(${prefix}_LIBS ${ARG_LIBS})
  foreach(part IN LISTS ARG_PARTS)
    include(${CMAKE_CURRENT_SOURCE_DIR}/${part}/Sources.cmake OPTIONAL)
  endforeach()
  if(${prefix}_SOURCES)
    hrb_add_library(${name} SOURCES ${${prefix}_SOURCES} LIBS ${${prefix}_LIBS})
  endif()
  hrb_add_checks(PARTS ${ARG_PARTS})
endfunction()
