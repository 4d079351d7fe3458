if(TARGET tc_app)
  tc_add_bench(bench_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_bench.cpp LIBS tc_app)
endif()
