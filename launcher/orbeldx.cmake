# ORBELDX: the launcher that hands a file to Orbeld over DDE, and its end-to-end tests.
# The texts it builds are worked out in orbeldx_text, which the main build file builds on both sides.

add_executable(orbeldx WIN32
    launcher/orbeldx.cpp
    launcher/orbeldx.rc
)
target_link_libraries(orbeldx PRIVATE orbeldx_text user32 advapi32)
orbeld_target(orbeldx WINDOWS_APP)

# A stand-in for Orbeld's DDE server that records what it receives.
add_executable(fake_dde_server WIN32
    tests/e2e/fake_dde_server.cpp
)
target_link_libraries(fake_dde_server PRIVATE user32)
orbeld_target(fake_dde_server WINDOWS_APP)

add_executable(launcher_tests
    tests/e2e/launcher_test.cpp
    tests/e2e/e2e_util.cpp
)
target_include_directories(launcher_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(launcher_tests PRIVATE gtest_main user32 advapi32)
orbeld_target(launcher_tests)
# One test talks to Orbeld itself when orbeld.exe is built beside it; the launcher needs no Orbeld to build.
add_dependencies(launcher_tests orbeldx fake_dde_server)
add_test(NAME launcher COMMAND launcher_tests)
