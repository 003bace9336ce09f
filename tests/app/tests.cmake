zelmora_add_test(test_home app/test_home.cpp)
zelmora_add_test(test_keys app/test_keys.cpp)
