tc_add_bench(bench_touch SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch_bench.cpp LIBS tc_shell)
