# Settings of the fuzz build: every object of the build is instrumented for
# libFuzzer's coverage and checked by AddressSanitizer and
# UndefinedBehaviorSanitizer; undefined behaviour stops the run like a crash.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "HRB_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(HRB_FUZZ_SANITIZERS address,undefined)
add_compile_options(-fsanitize=${HRB_FUZZ_SANITIZERS},fuzzer-no-link -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=${HRB_FUZZ_SANITIZERS})
