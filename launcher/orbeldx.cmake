# ORBELDX: the launcher that hands a file to Orbeld over DDE, and its end-to-end tests.

# The texts it builds, worked out without Windows.
add_library(orbeldx_text STATIC launcher/launchtext.cpp)
target_include_directories(orbeldx_text PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(orbeldx_text PRIVATE ${ORBELD_WARNINGS})

add_executable(orbeldx WIN32 launcher/orbeldx.cpp launcher/orbeldx.rc)
target_link_libraries(orbeldx PRIVATE orbeldx_text user32 advapi32)
target_link_options(orbeldx PRIVATE ${WIN_LINK_FLAGS} -mwindows)
target_compile_options(orbeldx PRIVATE ${ORBELD_WARNINGS})

# A stand-in for Orbeld's DDE server that records what it receives.
add_executable(fake_dde_server WIN32 tests/e2e/fake_dde_server.cpp)
target_link_libraries(fake_dde_server PRIVATE user32)
target_link_options(fake_dde_server PRIVATE ${WIN_LINK_FLAGS} -mwindows)
target_compile_options(fake_dde_server PRIVATE ${ORBELD_WARNINGS})

add_executable(launcher_tests tests/e2e/launcher_test.cpp tests/e2e/e2e_util.cpp)
target_link_libraries(launcher_tests PRIVATE orbeldx_text gtest_main user32 advapi32)
target_link_options(launcher_tests PRIVATE ${WIN_LINK_FLAGS})
target_compile_options(launcher_tests PRIVATE ${ORBELD_WARNINGS})
# One test talks to Orbeld itself when orbeld.exe is built beside it; the launcher needs no Orbeld to build.
add_dependencies(launcher_tests orbeldx fake_dde_server)
add_test(NAME launcher COMMAND launcher_tests)
