# birds_add_benchmark(NAME src...): one Google Benchmark program linked to the system library.
function(birds_add_benchmark name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE ZorvelBirds benchmark::benchmark)
    birds_warnings(${name})
endfunction()
