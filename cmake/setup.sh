# Shared by run.sh and test.sh: installs what the build needs and sets up Wine. Sourced, not run.

ORBELD_PACKAGES="cmake make g++ libgtest-dev googletest g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth
                 imagemagick"

orbeld_install_packages() {
    local missing=()
    for p in $ORBELD_PACKAGES; do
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

# One Wine prefix for all runs from this checkout; a new one takes a while to create.
orbeld_wine_env() {
    export WINEPREFIX="$ORBELD_ROOT/build/wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    export LC_ALL=C.UTF-8 # the ANSI code page under Wine follows the locale: 1252 here
}
