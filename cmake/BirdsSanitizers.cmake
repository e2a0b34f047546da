# Sanitizer builds (clang). BIRDS_SANITIZE names the sanitizers every target of the build is compiled
# and linked with ("address,undefined" or "thread"); BIRDS_FUZZ adds the libFuzzer harnesses of
# tests/fuzz, and the coverage instrumentation they steer by, to the same build.
set(BIRDS_SANITIZE "" CACHE STRING "Sanitizers for every target (address,undefined or thread); empty for none")
option(BIRDS_FUZZ "Build the libFuzzer harnesses (clang, with BIRDS_SANITIZE)" OFF)

if(BIRDS_SANITIZE)
    # Undefined behaviour stops the program like an address fault does, so a test cannot pass over it.
    set(birds_sanitizer_flags -fsanitize=${BIRDS_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${birds_sanitizer_flags})
    add_link_options(${birds_sanitizer_flags})
endif()
if(BIRDS_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "BIRDS_FUZZ needs clang (libFuzzer)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
