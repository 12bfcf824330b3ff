#!/usr/bin/env bash
# The help pages in a real browser: every page in help/ loads in headless Chromium, every link and
# every entry of the context table leads to a page (and anchor) that exists, and the contents page
# is photographed for a person to look at. Offline: only file: addresses are opened.
#   help_check.sh [output directory]      (default: a new temporary directory)
# Exits 77 (skipped) when Chromium is missing, unless ORBELD_REQUIRE_CHROMIUM=1 makes that a failure.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
HELP="$ROOT/help"
OUT="${1:-$(mktemp -d /tmp/orbeld-help.XXXXXX)}"
mkdir -p "$OUT"
rm -f "$OUT"/*.dom "$OUT"/*.failed "$OUT"/contents.png

BROWSER=""
for b in chromium chromium-browser; do
    command -v "$b" >/dev/null 2>&1 && { BROWSER="$b"; break; }
done
if [ -z "$BROWSER" ]; then
    echo "help_check: Chromium is not installed"
    [ "${ORBELD_REQUIRE_CHROMIUM:-0}" = 1 ] && exit 1
    exit 77
fi

# A profile of its own, nothing fetched from the network, nothing left running.
PROFILE="$(mktemp -d /tmp/orbeld-help-profile.XXXXXX)"
trap 'rm -rf "$PROFILE"' EXIT
browse() { # profile name, then the browser's arguments
    local profile="$PROFILE/$1"
    shift
    timeout 60 "$BROWSER" --headless --no-sandbox --disable-gpu --no-first-run --no-default-browser-check \
        --disable-background-networking --disable-component-update --disable-sync --disable-extensions \
        --user-data-dir="$profile" "$@" 2>>"$profile.log"
}

failures=0
fail() {
    echo "help_check: $*"
    failures=$((failures + 1))
}

# Each page as the browser parsed it (two browsers at a time, each with a profile of its own): its
# links and anchors come from there. And the contents page as a reader sees it.
declare -A IDS
pages=()
throttle() { while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done; }
browse screenshot --screenshot="$OUT/contents.png" --window-size=1024,768 "file://$HELP/contents.html" >/dev/null &
for page in "$HELP"/*.html; do
    name="$(basename "$page")"
    pages+=("$name")
    throttle
    (browse "$name" --dump-dom "file://$page" >"$OUT/$name.dom" || echo "exit $?" >"$OUT/$name.failed") &
done
wait
cat "$PROFILE"/*.log >"$OUT/chromium.log" 2>/dev/null
for name in "${pages[@]}"; do
    dom="$OUT/$name.dom"
    if [ -e "$OUT/$name.failed" ] || ! grep -q "<title>[^<]" "$dom"; then
        fail "$name does not load in the browser"
        : >"$dom"
        continue
    fi
    IDS[$name]=" $(grep -o ' id="[^"]*"' "$dom" | sed 's/^ id="//; s/"$//' | tr '\n' ' ')"
done
[ -s "$OUT/contents.png" ] || fail "no screenshot of contents.html"

# A target "page.html#anchor", "#anchor" (in the page itself) or "page.html" must exist.
check_target() {
    local from="$1" target="$2" file anchor
    case "$target" in
    *:*) fail "$from: $target leaves the help (the help works offline)"; return ;;
    esac
    file="${target%%#*}"
    [ -z "$file" ] && file="$from"
    anchor=""
    [ "$target" != "${target#*#}" ] && anchor="${target#*#}"
    if [ ! -f "$HELP/$file" ]; then
        fail "$from: $target names no page"
    elif [ -n "$anchor" ] && [[ "${IDS[$file]:-}" != *" $anchor "* ]]; then
        fail "$from: $target names no anchor of $file"
    fi
}

links=0
for name in "${pages[@]}"; do
    dom="$OUT/$name.dom"
    [ -s "$dom" ] || continue
    while IFS= read -r href; do
        check_target "$name" "$href"
        links=$((links + 1))
    done < <(grep -o ' href="[^"]*"' "$dom" | sed 's/^ href="//; s/"$//')
done

# The context table: every number the program asks for names a page of the help.
entries=0
while IFS= read -r target; do
    check_target "helpcontext.cpp" "$target"
    entries=$((entries + 1))
done < <(grep -o '{[^,{}]*, *"[^"]*"}' "$ROOT/ui/helpcontext.cpp" | sed 's/.*"\([^"]*\)"}$/\1/')
[ "$entries" -gt 0 ] || fail "no entries found in ui/helpcontext.cpp"

echo "help_check: ${#pages[@]} pages, $links links, $entries context entries; screenshot $OUT/contents.png"
if [ "$failures" -gt 0 ]; then
    echo "help_check: $failures failed"
    exit 1
fi
echo "help_check: all passed"
