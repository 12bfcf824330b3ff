# ORBELDX: the launcher that hands a file to Orbeld over DDE.
add_executable(orbeldx WIN32 launcher/orbeldx.cpp launcher/orbeldx.rc)
target_link_options(orbeldx PRIVATE ${WIN_LINK_FLAGS} -mwindows)
target_compile_options(orbeldx PRIVATE ${ORBELD_WARNINGS})
target_link_libraries(orbeldx PRIVATE user32)
