zelmora_add_test(test_platform platform/test_platform.cpp)
set_tests_properties(test_platform PROPERTIES LABELS unit)
