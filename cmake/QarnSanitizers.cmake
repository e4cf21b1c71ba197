# QARN_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on everything built after this,
# the JUCE modules included: their XML and number readers are what hostile input reaches.
# QARN_FUZZ: clang's coverage instrumentation for libFuzzer on the same, and the libFuzzer
# programs in tests/fuzz. Include this before any target is made.
option(QARN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (clang or gcc)" OFF)
option(QARN_FUZZ "Build the libFuzzer programs of tests/fuzz (clang only)" OFF)

if(QARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QARN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QARN_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
