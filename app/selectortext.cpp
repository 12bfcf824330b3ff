// What the window selector decides from plain values. Portable: no Windows header here.
#include "app/selectortext.h"
#include "framework/ansi.h"

#include <algorithm>

namespace {
// Each character is compared after AnsiToLower, so case is ignored; an empty prefix matches any
// text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AnsiToLower(text[i]) != AnsiToLower(prefix[i])) return false;
    return true;
}

// Places a span of the given length inside [low, high), keeping as much of it as fits.
void FitSpan(long& start, long& end, long low, long high) {
    // The length is cut to the range's size, and the clamp keeps the span in range. For example,
    // span 100..400 in range 0..200 gets length 200, start clamp(100, 0, 0) = 0 and end 200.
    long length = std::min(end - start, high - low);
    start = std::clamp(start, low, high - length);
    end = start + length;
}
} // namespace

bool SelectorTitleMatches(std::string_view title, std::string_view typed) {
    if (StartsWithNoCase(title, typed)) return true;
    // The file-name part starts after the last backslash, slash or colon. A title with none of
    // these is tested only as a whole.
    std::size_t slash = title.find_last_of("\\/:");
    return slash != std::string_view::npos && StartsWithNoCase(title.substr(slash + 1), typed);
}

CSelectorRect DefaultSelectorRect(const CSelectorRect& area) {
    // An area that is inverted or empty counts as zero wide or high, so the result is never larger
    // than the area.
    long width = std::min(SELECTOR_WIDTH, std::max(0L, area.right - area.left));
    long height = std::min(SELECTOR_HEIGHT, std::max(0L, area.bottom - area.top));
    CSelectorRect rc;
    rc.right = std::max(area.left, area.right);
    rc.left = rc.right - width;
    // Centres vertically. For area top 0 and bottom 400, height 150 gives top 125 and bottom 275.
    // An area only 100 high gives top 0.
    rc.top = area.top + (std::max(0L, area.bottom - area.top) - height) / 2;
    rc.bottom = rc.top + height;
    return rc;
}

CSelectorRect MoveIntoArea(const CSelectorRect& rc, const CSelectorRect& workArea) {
    CSelectorRect r = rc;
    // Ordering the edges first means FitSpan always sees a non-negative length.
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    FitSpan(r.left, r.right, workArea.left, workArea.right);
    FitSpan(r.top, r.bottom, workArea.top, workArea.bottom);
    return r;
}
