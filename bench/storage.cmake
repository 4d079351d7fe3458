tc_add_bench(bench_storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_bench.cpp LIBS tc_storage)
