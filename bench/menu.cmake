if(TARGET tc_app AND TARGET tc_curriculum)
  tc_add_bench(bench_menu SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp LIBS tc_app tc_curriculum)
endif()
