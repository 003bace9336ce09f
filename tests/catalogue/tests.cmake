zelmora_add_test(test_topicrecord catalogue/test_topicrecord.cpp)
target_compile_definitions(test_topicrecord PRIVATE
    ZELMORA_CORPORA_DIR="${CMAKE_SOURCE_DIR}/../shared/corpora")
set_tests_properties(test_topicrecord PROPERTIES LABELS unit)
