# ZENDL: the status bar library, exported by ordinal through zendl.def, and its tests.

# What the fields show, worked out without Windows; the library and its tests share it.
add_library(zendl_text STATIC statusbar/fieldtext.cpp)
target_include_directories(zendl_text PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(zendl_text PRIVATE ${ORBELD_WARNINGS})

add_library(zendl SHARED statusbar/zendl.cpp statusbar/fields.cpp statusbar/zendl.def)
set_target_properties(zendl PROPERTIES PREFIX "" OUTPUT_NAME zendl)
target_include_directories(zendl PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(zendl PRIVATE ZENDL_BUILD)
target_compile_options(zendl PRIVATE ${ORBELD_WARNINGS})
target_link_options(zendl PRIVATE ${WIN_LINK_FLAGS})
target_link_libraries(zendl PRIVATE zendl_text gdi32 user32)

# Real bars on a real frame under Wine; the program binds to the library by ordinal, as Orbeld does.
add_executable(statusbar_tests tests/win32/statusbar_test.cpp tests/win32/statusbar_test.rc)
target_link_libraries(statusbar_tests PRIVATE zendl zendl_text gtest_main gdi32 user32)
target_link_options(statusbar_tests PRIVATE ${WIN_LINK_FLAGS})
target_compile_options(statusbar_tests PRIVATE ${ORBELD_WARNINGS})
add_test(NAME statusbar COMMAND statusbar_tests)

# A frame with the bar as Orbeld lays it out, to look at by hand: statusbar_demo [seconds] [message].
add_executable(statusbar_demo WIN32 tests/win32/statusbar_demo.cpp)
target_link_libraries(statusbar_demo PRIVATE zendl user32 gdi32)
target_link_options(statusbar_demo PRIVATE ${WIN_LINK_FLAGS} -mwindows)
target_compile_options(statusbar_demo PRIVATE ${ORBELD_WARNINGS})
