# birds_add_test(NAME src... [USES library...] [PROPERTIES name value...]): one GoogleTest program,
# registered with CTest test by test; PROPERTIES are added to every one of its tests. It links USES:
# by default the plug-in's shared-code library and the text layer's libraries (a plug-in brings its
# editor, which draws); a suite of a lower layer names that layer and the framework's copy it needs
# (BirdsEngine BirdsAudioFramework), so the linker holds the layer to what it may use.
function(birds_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;PROPERTIES")
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    set(uses ZorvelBirds BirdsTextStack)
    if(arg_USES)
        set(uses ${arg_USES})
    endif()
    target_link_libraries(${name} PRIVATE ${uses} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    birds_warnings(${name})
    if(BIRDS_PRECOMPILE_FRAMEWORK AND NOT arg_USES)
        target_precompile_headers(${name} REUSE_FROM BirdsTestFramework)
    endif()
    # The suites draw without a display. With DISPLAY empty the framework would take ":0", which may
    # be any other program's server (a virtual one an X test started among them), so they are given
    # a name that opens none. Tests that need X start a server of their own (own-x-display.sh).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "BIRDS_BUILD_DIR=${PROJECT_BINARY_DIR}" ENVIRONMENT_MODIFICATION "DISPLAY=set::none"
                   ${arg_PROPERTIES})
endfunction()

# The framework's and GoogleTest's headers, precompiled once for every suite (see BirdsSanitizers.cmake).
if(BIRDS_PRECOMPILE_FRAMEWORK)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/BirdsTestFramework.cpp" "")
    # A program like the suites, so that it is compiled exactly as they are.
    add_executable(BirdsTestFramework "${CMAKE_CURRENT_BINARY_DIR}/BirdsTestFramework.cpp")
    target_link_libraries(BirdsTestFramework PRIVATE ZorvelBirds BirdsTextStack GTest::gtest GTest::gtest_main)
    birds_warnings(BirdsTestFramework)
    target_precompile_headers(BirdsTestFramework PRIVATE ${birds_framework_headers} <gtest/gtest.h>)
endif()
