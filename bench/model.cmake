add_executable(bench_calculation ${CMAKE_CURRENT_LIST_DIR}/model/bench_calculation.cpp)
target_link_libraries(bench_calculation PRIVATE korvix_cli korvix_formats korvix_model benchmark::benchmark)
