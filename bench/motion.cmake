tc_add_bench(bench_motion SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/motion_bench.cpp
             LIBS tc_skeleton tc_motion tc_runtime)
