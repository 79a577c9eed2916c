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

function(hrb_apply_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QT_NO_FOREACH QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  # A precompiled header pays for itself only over several sources; for a
  # small plug-in or test it costs more to build (and disk) than it saves.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources source_count)
  if(NOT HRB_NO_PCH AND source_count GREATER_EQUAL 6)
    target_precompile_headers(${target} PRIVATE ${HRB_PCH_HEADERS})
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
  hrb_apply_settings(${name})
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
