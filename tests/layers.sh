#!/usr/bin/env bash
# The include order between folders, lowest first. A folder includes only itself and the folders on
# the lines above it; folders on one line are siblings and never include each other.
#   framework                 our thin layer over the system
#   core                      settings, profiles, file references, command line, the portable host
#   text                      portable text algorithms: line ends, the edit buffer, editing rules, regex, find
#   ui                        shared window pieces: the host interface, the document window base and the
#                             opening rules, dialog helpers, file dialogs, help at the caret, results navigation
#   print                     printing and the page layout
#   edit view                 edit windows and the edit control; the read-only text, log and hex views
#   search                    global search, compare, strings, file management and the results logs
#   project                   projects, project commands and tasks, tools, macros, key bindings
#   dialogs                   the dialogs that combine several subsystems (Global Settings and the others)
#   app                       the application object, the frame and its parts, the document factory
# resources/ may be included by every folder; statusbar/ (the ZENDL library) by app/ and the
# statusbar itself. statusbar/ and launcher/ are separate programs: themselves and resources only
# (the status bar also uses the framework's header-only handle owners).
# Prints each include that breaks the order and exits 1 when there is one.
cd "$(dirname "$0")/.." || exit 2
LEVELS=(framework core text ui print "edit view" search project dialogs app)
status=0
check() { # folder, allowed folders as a regex of include prefixes
    local dir="$1" allowed="$2"
    [ -d "$dir" ] || return 0
    while IFS= read -r line; do
        echo "layer broken: $line"
        status=1
    done < <(grep -Hn '^#include "' "$dir"/*.h "$dir"/*.cpp 2>/dev/null | grep -Ev "#include \"($allowed)/")
}
below="resources"
for level in "${LEVELS[@]}"; do
    for dir in $level; do
        allowed="$below|$dir"
        [ "$dir" = app ] && allowed="$allowed|statusbar"
        check "$dir" "$allowed"
    done
    for dir in $level; do below="$below|$dir"; done
done
check statusbar 'statusbar|resources|framework'
check launcher 'launcher|resources'
# Every folder of sources is in the order.
for dir in */; do
    dir="${dir%/}"
    case " ${LEVELS[*]} statusbar launcher tests bench cmake help resources build build-native " in
    *" $dir "*) ;;
    *) ls "$dir"/*.h "$dir"/*.cpp >/dev/null 2>&1 && { echo "layer missing: $dir/ is in no layer"; status=1; } ;;
    esac
done
# Portable code stays portable: core/ and text/ include no Windows header.
if grep -Hn '^#include <\(windows\|commdlg\|shellapi\|dde\)\.h>' core/*.h core/*.cpp text/*.h text/*.cpp 2>/dev/null; then status=1; fi
exit $status
