zelmora_add_test(test_topicrecord catalogue/test_topicrecord.cpp)
set_tests_properties(test_topicrecord PROPERTIES LABELS unit)

# The decoder against the JSON parsing corpus kept beside the repository. CTest counts
# the test as skipped when the corpus is not there (it fails instead where CI=true).
zelmora_add_test(test_jsontestsuite catalogue/test_jsontestsuite.cpp)
target_compile_definitions(test_jsontestsuite PRIVATE
    ZELMORA_CORPORA_DIR="${CMAKE_SOURCE_DIR}/../shared/corpora")
set_tests_properties(test_jsontestsuite PROPERTIES LABELS unit
    SKIP_REGULAR_EXPRESSION "SKIP +: TestJsonTestSuite::jsonTestSuite.*the JSONTestSuite corpus is not beside")

zelmora_add_test(test_catalogue_screens catalogue/test_catalogue_screens.cpp
    catalogue/fixturebundle.h catalogue/fixturebundle.cpp)
zelmora_web_view_teardown(test_catalogue_screens)

# The app, driven to its chapter screen, as a child process of test_modeldata_fatal.
qt_add_executable(chapterscreen_driver catalogue/chapterscreen_driver.cpp)
target_link_libraries(chapterscreen_driver PRIVATE zelmora_testsupport)
zelmora_add_test(test_modeldata_fatal catalogue/test_modeldata_fatal.cpp
    catalogue/fixturebundle.h catalogue/fixturebundle.cpp)
add_dependencies(test_modeldata_fatal chapterscreen_driver)
target_compile_definitions(test_modeldata_fatal PRIVATE
    ZELMORA_CHAPTER_SCREEN_DRIVER="$<TARGET_FILE:chapterscreen_driver>")

zelmora_add_test(test_reader_pages catalogue/test_reader_pages.cpp)
# A hostile page in the real reader, and a page of several MB.
zelmora_add_test(test_reader_sandbox catalogue/test_reader_sandbox.cpp
    catalogue/fixturebundle.h catalogue/fixturebundle.cpp)

zelmora_web_view_teardown(test_reader_pages test_reader_sandbox test_modeldata_fatal)
