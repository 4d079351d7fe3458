# Benchmarks that run whole processes: the program itself and its bare SDL2 + GL peer.
if(TC_BENCH AND TARGET twelve-colours)
  add_executable(bench_peer_window ${CMAKE_CURRENT_LIST_DIR}/peer_window.cpp)
  pkg_check_modules(TC_PEER_DEPS REQUIRED IMPORTED_TARGET sdl2 epoxy)
  target_link_libraries(bench_peer_window PRIVATE PkgConfig::TC_PEER_DEPS)
  tc_add_bench(bench_process SOURCES ${CMAKE_CURRENT_LIST_DIR}/process_bench.cpp LIBS tc_app)
  target_compile_definitions(bench_process PRIVATE
    TC_PROGRAM="$<TARGET_FILE:twelve-colours>"
    TC_PEER_WINDOW="$<TARGET_FILE:bench_peer_window>"
    TC_DATAFILES_DIR="${CMAKE_BINARY_DIR}/datafiles")
  add_dependencies(bench_process twelve-colours bench_peer_window)
endif()
if(TC_BENCH AND TARGET tc_app)
  tc_add_bench(bench_memory SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_bench.cpp LIBS tc_app)
  if(TARGET bench_peer_window)
    target_compile_definitions(bench_memory PRIVATE TC_PEER_WINDOW="$<TARGET_FILE:bench_peer_window>")
    add_dependencies(bench_memory bench_peer_window)
  endif()
endif()
