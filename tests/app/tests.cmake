zelmora_add_test(test_home app/test_home.cpp)
