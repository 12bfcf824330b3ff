# Shared by run.sh and test.sh: installs what the build needs and sets up Wine. Sourced, not run.

ORBELD_PACKAGES="cmake make g++ libgtest-dev googletest g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth
                 imagemagick cups printer-driver-cups-pdf poppler-utils"
# Only the tests need these: the browser that checks the help pages, and the diff and patch the
# compare tests hold the listings against.
ORBELD_TEST_PACKAGES="chromium diffutils patch"

# Installs what is missing of the packages named, by default ORBELD_PACKAGES.
orbeld_install_packages() {
    local missing=()
    for p in ${@:-$ORBELD_PACKAGES}; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The Windows build: with target names only those (and what they need), else everything,
# that is orbeld.exe, zendl.dll, orbeldx.exe, the Windows test programs and GoogleTest.
orbeld_build_windows() {
    cmake -S "$ORBELD_ROOT" -B "$ORBELD_ROOT/build" -DCMAKE_TOOLCHAIN_FILE="$ORBELD_ROOT/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    if [ $# -gt 0 ]; then
        cmake --build "$ORBELD_ROOT/build" -j2 --target "$@"
    else
        cmake --build "$ORBELD_ROOT/build" -j2
    fi
}

# The printer the printing tests print to: a CUPS queue "PDF" that writes PDF files into the
# user's ~/PDF, made the default. Starts the scheduler unless one runs; ORBELD_CUPSD_PID is then
# set, and orbeld_stop_print_queue stops it again.
orbeld_start_print_queue() {
    ORBELD_CUPSD_PID=""
    if ! lpstat -r 2>/dev/null | grep -q "is running"; then
        cupsd -f >/dev/null 2>&1 &
        ORBELD_CUPSD_PID=$!
        local i
        for i in $(seq 1 100); do
            lpstat -r 2>/dev/null | grep -q "is running" && break
            sleep 0.1
        done
    fi
    lpstat -p PDF >/dev/null 2>&1 ||
        lpadmin -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null || return 1
    lpoptions -d PDF >/dev/null
}

orbeld_stop_print_queue() {
    if [ -n "${ORBELD_CUPSD_PID:-}" ]; then
        kill "$ORBELD_CUPSD_PID" 2>/dev/null || true
        wait "$ORBELD_CUPSD_PID" 2>/dev/null || true
        ORBELD_CUPSD_PID=""
    fi
}

# One Wine prefix for all runs from this checkout; a new one takes a while to create.
orbeld_wine_env() {
    export WINEPREFIX="$ORBELD_ROOT/build/wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    export LC_ALL=C.UTF-8 # the ANSI code page under Wine follows the locale: 1252 here
}
