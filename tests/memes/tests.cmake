set(ZELMORA_MEME_TEST_SUPPORT memes/memetest.h memes/memetest.cpp)
zelmora_add_test(test_memeview memes/test_memeview.cpp ${ZELMORA_MEME_TEST_SUPPORT})
zelmora_add_test(test_picturepicker memes/test_picturepicker.cpp ${ZELMORA_MEME_TEST_SUPPORT})
zelmora_add_test(test_memesave memes/test_memesave.cpp ${ZELMORA_MEME_TEST_SUPPORT})
# The screen scale is fixed when the application object is made, so the scale-2 save
# runs in a process of its own.
zelmora_add_test(test_memesave_scale2 memes/test_memesave_scale2.cpp ${ZELMORA_MEME_TEST_SUPPORT})
set_property(TEST test_memesave_scale2 APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=2")
