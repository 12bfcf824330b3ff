# orbeld_target(<target> [WINDOWS_APP]): the options every target of ours gets, set in one place.
# Warnings are errors everywhere. On the Windows side programs and DLLs link statically, so they
# need no runtime DLL beside them; WINDOWS_APP marks a GUI program that opens no console.

# -Wrestrict misfires on std::string concatenation in GCC 12 (GCC bug 105329).
set(ORBELD_WARNINGS -Wall -Wextra -Werror -Wno-restrict)

function(orbeld_target target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "WINDOWS_APP" "" "")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "orbeld_target(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    target_compile_options(${target} PRIVATE ${ORBELD_WARNINGS})
    if(NOT WIN32)
        return()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
        target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
    if(ARG_WINDOWS_APP)
        target_link_options(${target} PRIVATE -mwindows)
    endif()
endfunction()
