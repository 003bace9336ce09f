# Start-up as a user meets it, against a separate minimal Qt Quick program: the home
# screen's first frame, the first tap, the main thread after the first frame, and memory.
qt_add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp ${CMAKE_CURRENT_LIST_DIR}/startup/probes.h)
target_include_directories(bench_startup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup)
target_link_libraries(bench_startup PRIVATE zelmora_core zelmora_coreplugin Qt6::Test)

# The baseline links Qt Quick only, so it loads no library the app adds.
qt_add_executable(startup_baseline ${CMAKE_CURRENT_LIST_DIR}/startup/startup_baseline.cpp)
target_include_directories(startup_baseline PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup)
target_link_libraries(startup_baseline PRIVATE Qt6::Quick)
add_dependencies(bench_startup startup_baseline)
