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

# The framework's headers parsed once per target instead of once per source file: the sanitizer
# builds compile everything without a compiler cache, on few cores, and most of each of our files'
# time goes into the framework's headers. JUCE's own module sources keep their own configuration.
option(BIRDS_PRECOMPILE_FRAMEWORK "Precompile the framework's headers for our sources and tests" OFF)
set(birds_framework_headers
    <juce_audio_utils/juce_audio_utils.h> <juce_gui_extra/juce_gui_extra.h> <juce_dsp/juce_dsp.h>)

function(birds_precompile_framework target)
    if(NOT BIRDS_PRECOMPILE_FRAMEWORK)
        return()
    endif()
    get_target_property(module_path juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    file(GLOB juce_module_sources "${module_path}/*/*.cpp")
    set_source_files_properties(${juce_module_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_precompile_headers(${target} PRIVATE ${birds_framework_headers})
endfunction()
