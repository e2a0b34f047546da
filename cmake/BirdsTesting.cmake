# birds_add_test(NAME src...): one GoogleTest program linked to the system library and the text
# layer's libraries (a processor brings its editor, which draws), registered with CTest test by test.
function(birds_add_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE ZorvelBirds BirdsTextStack GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    birds_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ENVIRONMENT "BIRDS_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()
