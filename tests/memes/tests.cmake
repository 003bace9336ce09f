set(ZELMORA_MEME_TEST_SUPPORT memes/memetest.h memes/memetest.cpp)
zelmora_add_test(test_memeview memes/test_memeview.cpp ${ZELMORA_MEME_TEST_SUPPORT})
zelmora_add_test(test_picturepicker memes/test_picturepicker.cpp ${ZELMORA_MEME_TEST_SUPPORT})
zelmora_add_test(test_memesave memes/test_memesave.cpp ${ZELMORA_MEME_TEST_SUPPORT})
# The app, ended right after its saves, as a child process of test_memesave.
qt_add_executable(memesave_quit_driver memes/memesave_quit_driver.cpp ${ZELMORA_MEME_TEST_SUPPORT})
target_link_libraries(memesave_quit_driver PRIVATE zelmora_testsupport)
add_dependencies(test_memesave memesave_quit_driver)
target_compile_definitions(test_memesave PRIVATE
    ZELMORA_MEME_SAVE_QUIT_DRIVER="$<TARGET_FILE:memesave_quit_driver>")
# The screen scale is fixed when the application object is made, so the scale-2 save
# runs in a process of its own.
zelmora_add_test(test_memesave_scale2 memes/test_memesave_scale2.cpp ${ZELMORA_MEME_TEST_SUPPORT})
set_property(TEST test_memesave_scale2 APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=2")

zelmora_web_view_teardown(test_memeview test_picturepicker test_memesave test_memesave_scale2)
