# Optional instrumented builds.
#
# VANTREL_SANITIZE: everything is built and linked with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report stops the program.
# VANTREL_FUZZ: clang only; adds libFuzzer coverage to every library and builds the fuzz
# harnesses of tests/fuzz (sanitizers included).
option(VANTREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VANTREL_FUZZ "Build the libFuzzer harnesses (clang)" OFF)

if(VANTREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTREL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(VANTREL_SANITIZE ON CACHE BOOL "" FORCE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VANTREL_SANITIZE)
  set(VANTREL_SANITIZER_FLAGS
    -fsanitize=address,undefined
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${VANTREL_SANITIZER_FLAGS})
  # clang's check of indirect call types compares C++ type names: the Oracle client functions,
  # called through our own declarations of a C interface, would all be reported.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fno-sanitize=function)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()
