# Start-up to the home screen's first frame, against a separate minimal Qt Quick program.
qt_add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE zelmora_core zelmora_coreplugin)

# The baseline links Qt Quick only, so it loads no library the app adds.
qt_add_executable(startup_baseline ${CMAKE_CURRENT_LIST_DIR}/startup/startup_baseline.cpp)
target_link_libraries(startup_baseline PRIVATE Qt6::Quick)
add_dependencies(bench_startup startup_baseline)
