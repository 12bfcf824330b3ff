#!/usr/bin/env bash
# Builds Orbeld and starts it under Wine with the given files. Installs what is missing first.
set -euo pipefail
ORBELD_ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ORBELD_ROOT/cmake/setup.sh"
orbeld_install_packages
orbeld_build_windows
orbeld_wine_env

if [ -z "${DISPLAY:-}" ]; then
    echo "No display. To run Orbeld headless: xvfb-run -a $0 $*"
    exit 2
fi
args=()
for f in "$@"; do
    # Unix paths become Windows paths; options and Windows paths pass unchanged.
    if [[ "$f" == -* || "$f" == /?* && ! -e "$f" ]]; then args+=("$f"); else args+=("$(winepath -w "$f" 2>/dev/null || echo "$f")"); fi
done
exec wine "$ORBELD_ROOT/build/orbeld.exe" "${args[@]}"
