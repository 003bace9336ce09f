zelmora_add_test(test_home app/test_home.cpp)
zelmora_add_test(test_keys app/test_keys.cpp)

# The app's own entry driven through a walk of its screens, as a child process of
# test_console, which reads what the process prints.
qt_add_executable(walk_driver app/walk_driver.cpp)
target_link_libraries(walk_driver PRIVATE zelmora_testsupport)
zelmora_add_test(test_console app/test_console.cpp)
add_dependencies(test_console walk_driver)
target_compile_definitions(test_console PRIVATE ZELMORA_WALK_DRIVER="$<TARGET_FILE:walk_driver>")

zelmora_web_view_teardown(test_home test_keys test_console)
