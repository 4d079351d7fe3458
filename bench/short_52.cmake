if(TARGET tc_app AND TARGET tc_shorts)
  tc_add_bench(bench_short_52 SOURCES ${CMAKE_CURRENT_LIST_DIR}/short_52_bench.cpp
               LIBS tc_app tc_shorts tc_curriculum)
endif()
