if(TARGET tc_app AND TARGET tc_shorts)
  tc_add_bench(bench_picture_choice_family
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_choice_family_bench.cpp
               LIBS tc_app tc_shorts tc_curriculum)
endif()
