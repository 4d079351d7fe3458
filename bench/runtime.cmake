tc_add_bench(bench_runtime SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/runtime_bench.cpp LIBS tc_runtime tc_input)
