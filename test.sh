#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, then the Win32 and end-to-end
# tests under Wine and Xvfb. Installs what is missing first. Exits non-zero on any failure.
set -euo pipefail
ORBELD_ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ORBELD_ROOT/cmake/setup.sh"
orbeld_install_packages $ORBELD_PACKAGES $ORBELD_TEST_PACKAGES
export ORBELD_REQUIRE_CHROMIUM=1 # here the help pages are checked in the browser, not skipped

echo "== native build and unit tests"
cmake -S "$ORBELD_ROOT" -B "$ORBELD_ROOT/build-native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ORBELD_ROOT/build-native" -j2
native_rc=0
(cd "$ORBELD_ROOT/build-native" && ctest --output-on-failure) || native_rc=$?

echo "== Windows build, Win32 and end-to-end tests under Wine"
orbeld_build_windows
# The printing test prints to a PDF queue; the scheduler goes again however the tests end.
trap orbeld_stop_print_queue EXIT
orbeld_start_print_queue || { echo "FAILED: the PDF print queue could not be set up"; exit 1; }
export ORBELD_REQUIRE_PRINTER=1 # here a missing printer is a failure, not a skip
orbeld_wine_env
win_rc=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wineboot -i >/dev/null 2>&1 || true
    # Xvfb runs no window manager: a managed window that hides would wait two seconds each time for
    # one to withdraw it, and every test and measurement would see those waits instead of the program.
    wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1 || true
    cd "$1" && ctest --output-on-failure
    rc=$?
    wineserver -k >/dev/null 2>&1 || true
    exit $rc' _ "$ORBELD_ROOT/build" || win_rc=$?

if [ "$native_rc" -ne 0 ] || [ "$win_rc" -ne 0 ]; then
    echo "FAILED: native tests exit $native_rc, Windows tests exit $win_rc"
    exit 1
fi
echo "All tests passed."
