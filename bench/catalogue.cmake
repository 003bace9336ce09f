# The catalogue's benchmarks: decoding a chapter file, a long list's first frame, and
# opening a text page.
add_executable(bench_catalogue_decode catalogue/bench_catalogue_decode.cpp catalogue/timing.h)
target_link_libraries(bench_catalogue_decode PRIVATE zelmora_core)

qt_add_executable(bench_catalogue_screens catalogue/bench_catalogue_screens.cpp catalogue/timing.h)
target_link_libraries(bench_catalogue_screens PRIVATE zelmora_core zelmora_coreplugin Qt6::Test)

# Opening a text: the first of a run and a later one, each against a bare web view.
qt_add_executable(bench_reader_open catalogue/bench_reader_open.cpp catalogue/timing.h)
target_link_libraries(bench_reader_open PRIVATE zelmora_core zelmora_coreplugin Qt6::Test)
