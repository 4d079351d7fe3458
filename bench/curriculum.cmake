tc_add_bench(curriculum_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/curriculum_bench.cpp
             LIBS tc_curriculum tc_storage)
