tc_add_bench(bench_gfx SOURCES ${CMAKE_CURRENT_LIST_DIR}/gfx_bench.cpp LIBS tc_gfx)
