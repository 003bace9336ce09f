# The meme maker's save button: its main-thread work against a bare window grab.
qt_add_executable(bench_meme_snapshot ${CMAKE_CURRENT_SOURCE_DIR}/bench_meme_snapshot.cpp)
target_link_libraries(bench_meme_snapshot PRIVATE zelmora_core zelmora_coreplugin Qt6::Test)
