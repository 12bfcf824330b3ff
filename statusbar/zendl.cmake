# ZENDL: the status bar library, exported by ordinal through zendl.def.
add_library(zendl SHARED statusbar/zendl.cpp statusbar/zendl.def)
set_target_properties(zendl PROPERTIES PREFIX "" OUTPUT_NAME zendl)
target_include_directories(zendl PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(zendl PRIVATE ${ORBELD_WARNINGS})
target_link_options(zendl PRIVATE ${WIN_LINK_FLAGS})
target_link_libraries(zendl PRIVATE gdi32 user32)
