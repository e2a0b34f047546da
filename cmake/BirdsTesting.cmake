# birds_add_test(NAME src... [PROPERTIES name value...]): one GoogleTest program linked to the system
# library and the text layer's libraries (a processor brings its editor, which draws), registered with
# CTest test by test; PROPERTIES are added to every one of its tests.
function(birds_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ZorvelBirds BirdsTextStack GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    birds_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "BIRDS_BUILD_DIR=${PROJECT_BINARY_DIR}" ${arg_PROPERTIES})
endfunction()
