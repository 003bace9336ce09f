zelmora_add_test(test_home app/test_home.cpp)
zelmora_add_test(test_keys app/test_keys.cpp)
# Every screen between the bar and the banner row at the smallest and the usual phone size.
zelmora_add_test(test_screens_fit app/test_screens_fit.cpp)

# The app's own entry driven through a walk of its screens, as a child process of
# test_console, which reads what the process prints.
qt_add_executable(walk_driver app/walk_driver.cpp)
target_link_libraries(walk_driver PRIVATE zelmora_testsupport)
zelmora_add_test(test_console app/test_console.cpp)
add_dependencies(test_console walk_driver)
target_compile_definitions(test_console PRIVATE ZELMORA_WALK_DRIVER="$<TARGET_FILE:walk_driver>")

zelmora_web_view_teardown(test_home test_keys test_console test_screens_fit)

# The app's window on offscreen screens of a laptop and of the smallest phone, and with a
# size asked for on the command line.
zelmora_add_test(test_window app/test_window.cpp)
set_tests_properties(test_window PROPERTIES ENVIRONMENT_MODIFICATION
    "QT_QPA_PLATFORM=set:offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/app/screens/screen-1366x768.json")
add_test(NAME test_window_small COMMAND test_window)
add_test(NAME test_window_asked COMMAND test_window -qwindowgeometry 320x568)
foreach(test test_window_small test_window_asked)
    get_test_property(test_window ENVIRONMENT environment)
    get_test_property(test_window TIMEOUT timeout)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout})
endforeach()
set_tests_properties(test_window_small PROPERTIES ENVIRONMENT_MODIFICATION
    "QT_QPA_PLATFORM=set:offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/app/screens/screen-320x568.json")
set_tests_properties(test_window_asked PROPERTIES ENVIRONMENT_MODIFICATION
    "QT_QPA_PLATFORM=set:offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/app/screens/screen-1366x768.json;ZELMORA_ASKED_WINDOW=set:320x568")
zelmora_web_view_teardown(test_window test_window_small test_window_asked)

# The real app as a screen reader meets it: its accessibility tree read over AT-SPI on a
# private session bus and a virtual X server. Skipped (77) where a package it needs is
# missing, unless CI=true.
add_test(NAME test_accessibility
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/app/test_accessibility.py
            $<TARGET_FILE:zelmora> ${ZELMORA_BUNDLE_DIR})
set_tests_properties(test_accessibility PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400)
# Under the sanitizers the app it reads runs without the leak checker: with the slow
# unwinder that the checker's suppressions need, the app does not come up on the
# accessibility bus within minutes. The same app code runs under the leak checker in
# test_console's walk and in test_keys.
if(ZELMORA_SANITIZE)
    set_property(TEST test_accessibility APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
zelmora_web_view_teardown(test_accessibility)
