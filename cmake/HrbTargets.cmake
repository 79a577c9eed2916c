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

# The kind of code a target is: "test" (hrb_add_test targets, what tests/
# folders build, and targets given TEST), "bench" (what bench/ folders build)
# or "program". Test and benchmark code carry line tables only, all the debug
# information they need (a stack in a failure names file and line): a third
# of the object size of full debug information, and less to compile and
# link. Tests are optimized for a quick compile (-Og: half the time of -O2);
# the code they test is the program's own, built with -O2. Benchmarks stay
# on -O2, as their yardsticks are their own code.
function(hrb_code_kind target out)
  file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if("TEST" IN_LIST ARGN OR "/${where}/" MATCHES "/tests/")
    set(${out} test PARENT_SCOPE)
  elseif("/${where}/" MATCHES "/bench/")
    set(${out} bench PARENT_SCOPE)
  else()
    set(${out} program PARENT_SCOPE)
  endif()
endfunction()

# Precompiled headers, one per kind of target, built once and reused by every
# target of that kind. GCC takes a precompiled header only when the macros it
# depends on and the code generation are the same (a header built at another
# optimization level can even crash it), so the kinds are what differs:
# hidden visibility (plug-ins and what they are made of) and the kind of
# code.
function(hrb_pch_donor hidden kind out)
  set(donor HrbPch)
  set(headers ${HRB_PCH_HEADERS})
  if(hidden)
    string(APPEND donor Hidden)
  endif()
  if(kind STREQUAL "test")
    string(APPEND donor Test)
  elseif(kind STREQUAL "bench")
    string(APPEND donor Bench)
  endif()
  if(NOT kind STREQUAL "program")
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
    hrb_common_settings(${donor} ${kind})
    target_link_libraries(${donor} PRIVATE Qt6::Widgets)
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  set(${out} ${donor} PARENT_SCOPE)
endfunction()

function(hrb_common_settings target kind)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QT_NO_FOREACH QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  if(kind STREQUAL "test")
    target_compile_options(${target} PRIVATE $<$<AND:$<CONFIG:RelWithDebInfo>,$<COMPILE_LANGUAGE:CXX>>:-Og -g1>)
  elseif(kind STREQUAL "bench")
    target_compile_options(${target} PRIVATE $<$<AND:$<CONFIG:RelWithDebInfo>,$<COMPILE_LANGUAGE:CXX>>:-g1>)
  endif()
  if(NOT kind STREQUAL "program")
    # The same GoogleTest macros in every test and benchmark target, whether
    # it links GoogleTest or not, so that one precompiled header serves them.
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
  endif()
endfunction()

# Whether moc has work in a target: what AUTOMOC itself looks at, the
# sources and the headers beside them. A target without it skips the moc
# step and the compile of an empty moc file (a second or so each, as it
# loads the precompiled header).
function(hrb_needs_moc target out)
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${path})
    if(path MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
      list(APPEND files ${header})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(path IN LISTS files)
    if(NOT EXISTS ${path} OR NOT path MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    file(STRINGS ${path} hits LIMIT_COUNT 1
      REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#[ \t]*include[ \t]*[\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
    if(hits)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# A target's resource files (.qrc) compiled by rcc into sources that skip
# the precompiled header: the generated code needs none of it, and loading
# the header took twenty times as long as compiling such a source. Each
# target has its own output folder, as several targets of one folder may
# list the same resource file.
function(hrb_compile_resources target)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.qrc$")
      continue()
    endif()
    get_filename_component(qrc ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(name ${qrc} NAME_WE)
    get_filename_component(dir ${qrc} DIRECTORY)
    set(depends ${qrc})
    file(STRINGS ${qrc} entries REGEX "<file[ >]")
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE ".*<file[^>]*>([^<]*)</file>.*" "\\1" file "${entry}")
      list(APPEND depends ${dir}/${file})
    endforeach()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_rcc/qrc_${name}.cpp)
    # Format 1: no modification times in the data, so clones share the
    # compiled file through the compiler cache.
    add_custom_command(OUTPUT ${out}
      COMMAND Qt6::rcc --format-version 1 --name ${name} --output ${out} ${qrc}
      DEPENDS ${depends} Qt6::rcc
      COMMENT "Resources ${name} of ${target}"
      VERBATIM)
    set_source_files_properties(${qrc} PROPERTIES SKIP_AUTORCC ON)
    target_sources(${target} PRIVATE ${out})
    set_source_files_properties(${out} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_AUTOGEN ON GENERATED ON)
  endforeach()
endfunction()

# hrb_apply_settings(TARGET [TEST]): warnings, Qt's macros and a precompiled
# header for every C++ target.
function(hrb_apply_settings target)
  hrb_unity_sources(${target})
  hrb_compile_resources(${target})
  hrb_code_kind(${target} kind ${ARGN})
  hrb_common_settings(${target} ${kind})
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    hrb_needs_moc(${target} automoc)
    set_target_properties(${target} PROPERTIES AUTOMOC ${automoc})
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(visibility STREQUAL "hidden")
    set(hidden ON)
  else()
    set(hidden OFF)
  endif()
  # The one benchmark plug-in would pay for a header of its own.
  if(hidden AND kind STREQUAL "bench")
    set(sources)
  endif()
  if(NOT HRB_NO_PCH AND sources)
    hrb_pch_donor(${hidden} ${kind} donor)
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

# A test program of several sources compiles them in batches, each one
# file that includes them: the headers, the precompiled one included, are
# then read and their inline code compiled once a batch, not once a source.
# The batch names each source relative to the source folder, so that its
# text, and the compiler's cache entry, are the same in every clone. A
# source that moc reads stays on its own.
set(HRB_UNITY_BATCH 8)
function(hrb_unity_sources target)
  get_target_property(sources ${target} SOURCES)
  set(batched)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT path MATCHES "\\.cpp$" OR NOT EXISTS ${path})
      continue()
    endif()
    get_source_file_property(alone ${path} SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      continue()
    endif()
    file(STRINGS ${path} moc LIMIT_COUNT 1 REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc[\">]")
    if(NOT moc)
      list(APPEND batched ${path})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(HRB_NO_UNITY OR HRB_FUZZ OR count LESS 2)
    return()
  endif()
  set(index 0)
  while(batched)
    set(text "// Generated: compiles these sources as one.\n")
    foreach(n RANGE 1 ${HRB_UNITY_BATCH})
      if(NOT batched)
        break()
      endif()
      list(POP_FRONT batched path)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
      string(APPEND text "#include \"${relative}\"\n")
      set_source_files_properties(${path} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
    target_sources(${target} PRIVATE ${batch})
    # A test's fixture in an unnamed namespace is the base of its tests'
    # classes; GCC warns of that in every source but the one it was given.
    set_source_files_properties(${batch} PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    math(EXPR index "${index} + 1")
  endwhile()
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
