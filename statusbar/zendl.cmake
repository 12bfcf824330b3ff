# ZENDL: the status bar library, exported by ordinal through zendl.def, and its tests.
# What the fields show is worked out in zendl_text, which the main build file builds on both sides.

add_library(zendl SHARED
    statusbar/zendl.cpp
    statusbar/fields.cpp
    statusbar/zendl.def
)
set_target_properties(zendl PROPERTIES PREFIX "" OUTPUT_NAME zendl)
target_include_directories(zendl PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(zendl PRIVATE ZENDL_BUILD)
target_link_libraries(zendl PRIVATE zendl_text gdi32 user32)
orbeld_target(zendl)

# Real bars on a real frame under Wine; the program binds to the library by ordinal, as Orbeld does.
add_executable(statusbar_tests
    tests/win32/statusbar_test.cpp
    tests/win32/statusbar_test.rc
)
target_link_libraries(statusbar_tests PRIVATE zendl gtest_main gdi32 user32)
orbeld_target(statusbar_tests)
add_test(NAME statusbar COMMAND statusbar_tests)

# A frame with the bar as Orbeld lays it out, to look at by hand: statusbar_demo [seconds] [message].
add_executable(statusbar_demo WIN32
    tests/win32/statusbar_demo.cpp
)
target_link_libraries(statusbar_demo PRIVATE zendl user32 gdi32)
orbeld_target(statusbar_demo WINDOWS_APP)
