# The desktop program on the offscreen platform: one entry handled, program
# start to the start window shown, and memory with the selection window open.
add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui/bench_ui.cpp)
target_link_libraries(bench_ui PRIVATE korvix_ui Qt6::Test benchmark::benchmark)
