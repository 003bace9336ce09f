zelmora_add_test(test_platform platform/test_platform.cpp)
set_tests_properties(test_platform PROPERTIES LABELS unit)

# The photo album's writes, raced by threads and by two processes (album_writer).
qt_add_executable(album_writer platform/album_writer.cpp platform/albumpictures.h)
target_link_libraries(album_writer PRIVATE zelmora_core)
zelmora_add_test(test_album platform/test_album.cpp platform/albumpictures.h)
add_dependencies(test_album album_writer)
target_compile_definitions(test_album PRIVATE ZELMORA_ALBUM_WRITER="$<TARGET_FILE:album_writer>")
set_tests_properties(test_album PROPERTIES LABELS unit)
