#!/usr/bin/env bash
# Builds Orbeld and starts it under Wine with the given files. Installs what is missing first.
set -euo pipefail
ORBELD_ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ORBELD_ROOT/cmake/setup.sh"
orbeld_install_packages
orbeld_build_windows orbeld orbeldx zendl # only what runs; ./test.sh builds the tests
orbeld_wine_env

if [ -z "${DISPLAY:-}" ]; then
    echo "No display. To run Orbeld headless: xvfb-run -a $0 $*"
    exit 2
fi
args=()
for f in "$@"; do
    # Options pass unchanged; every other argument is a Unix path, existing or not (a new file,
    # the value of -i or -d), and Orbeld needs it as a Windows path: a leading "/" would be an option.
    if [[ "$f" == -* ]]; then
        args+=("$f")
    else
        args+=("$(winepath -w "$f" 2>/dev/null || printf '%s' "$f")")
    fi
done
exec wine "$ORBELD_ROOT/build/orbeld.exe" "${args[@]}"
