if(TARGET tc_localisation)
  tc_add_bench(bench_localisation SOURCES ${CMAKE_CURRENT_LIST_DIR}/localisation_bench.cpp
               LIBS tc_localisation)
endif()
