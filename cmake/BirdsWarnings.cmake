# Warnings on for our own sources. JUCE's module sources are compiled inside the library target,
# so their warnings are silenced file by file instead of for the whole target.
function(birds_apply_warnings target)
    get_target_property(module_path juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    file(GLOB juce_module_sources "${module_path}/*/*.cpp")
    set_source_files_properties(${juce_module_sources} PROPERTIES COMPILE_OPTIONS "-w")
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-dangling-pointer -Wno-missing-field-initializers>)
endfunction()

# The same warning set for tests, benchmarks and tools.
function(birds_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-dangling-pointer -Wno-missing-field-initializers)
endfunction()
