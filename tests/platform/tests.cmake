zelmora_add_test(test_platform platform/test_platform.cpp)
set_tests_properties(test_platform PROPERTIES LABELS unit)
zelmora_add_test(test_tracking platform/test_tracking.cpp)
# Installs the built app into a temporary prefix and runs the installed program.
zelmora_add_test(test_install platform/test_install.cpp)
target_link_libraries(test_install PRIVATE Qt6::Svg)
add_dependencies(test_install zelmora zelmora_webengine)
target_compile_definitions(test_install PRIVATE
    ZELMORA_CMAKE_COMMAND="${CMAKE_COMMAND}" ZELMORA_BUILD_DIR="${CMAKE_BINARY_DIR}"
    ZELMORA_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}")
# The real app's tracking prompt on a bare X server (Xvfb, no window manager).
zelmora_add_test(test_prompt_x11 platform/test_prompt_x11.cpp)
add_dependencies(test_prompt_x11 zelmora)
target_compile_definitions(test_prompt_x11 PRIVATE ZELMORA_APP_BINARY="$<TARGET_FILE:zelmora>")

# The real app's window on a laptop's screen with a window manager and on a phone-sized one.
zelmora_add_test(test_window_x11 platform/test_window_x11.cpp)
add_dependencies(test_window_x11 zelmora)
target_compile_definitions(test_window_x11 PRIVATE ZELMORA_APP_BINARY="$<TARGET_FILE:zelmora>")

# The photo album's writes, raced by threads and by two processes (album_writer).
qt_add_executable(album_writer platform/album_writer.cpp platform/albumpictures.h)
target_link_libraries(album_writer PRIVATE zelmora_core)
zelmora_add_test(test_album platform/test_album.cpp platform/albumpictures.h)
add_dependencies(test_album album_writer)
target_compile_definitions(test_album PRIVATE ZELMORA_ALBUM_WRITER="$<TARGET_FILE:album_writer>")
set_tests_properties(test_album PROPERTIES LABELS unit)

zelmora_web_view_teardown(test_tracking test_install test_prompt_x11 test_window_x11)
