zelmora_add_test(test_topicrecord catalogue/test_topicrecord.cpp)
target_compile_definitions(test_topicrecord PRIVATE
    ZELMORA_CORPORA_DIR="${CMAKE_SOURCE_DIR}/../shared/corpora")
set_tests_properties(test_topicrecord PROPERTIES LABELS unit)

zelmora_add_test(test_catalogue_screens catalogue/test_catalogue_screens.cpp
    catalogue/fixturebundle.h catalogue/fixturebundle.cpp)
