#!/usr/bin/env bash
# The include rules between folders: each layer includes only itself and the layers below it.
#   framework/                      the system only
#   core/                           framework's portable headers, resources, portable project code
#   ui/                             shared window pieces: core, framework, resources, edit/ for now
#   edit/ search/ view/ print/ project/ dialogs/   (windows and their portable logic) core, framework,
#                                   ui, each other, never app/
#   app/                            everything
#   statusbar/ launcher/            themselves only (separate programs), resources; ZENDL uses
#                                   the framework's header-only handle owners
# Prints each include that breaks a rule and exits 1 when there is one.
cd "$(dirname "$0")/.." || exit 2
status=0
check() { # folder, allowed folders as a regex of include prefixes
    local dir="$1" allowed="$2"
    [ -d "$dir" ] || return 0
    while IFS= read -r line; do
        echo "layer broken: $line"
        status=1
    done < <(grep -Hn '^#include "' "$dir"/*.h "$dir"/*.cpp 2>/dev/null | grep -Ev "#include \"($allowed)/")
}
check framework 'framework'
check core 'core|framework|resources|project'
check ui 'ui|core|framework|resources|edit'
for d in edit search view print project dialogs; do
    check "$d" 'core|framework|resources|ui|edit|search|view|print|project|dialogs|statusbar'
done
check statusbar 'statusbar|resources|framework'
check launcher 'launcher|resources'
# Portable project code may be used by core, but no window code may be pulled into core that way.
if grep -Hn '^#include <windows.h>' project/tools.h core/*.h 2>/dev/null; then status=1; fi
exit $status
