// What the window selector decides from plain values: which title the typed letters pick, and
// where the selector opens. Portable.
#pragma once

#include <string_view>

// True when the typed letters begin the title or the file name in it (the part after the last
// backslash, slash or colon), case ignored: "lib" picks c:\src\library.c as well as lib\x.c.
bool SelectorTitleMatches(std::string_view title, std::string_view typed);

// A rectangle in screen coordinates; right and bottom lie outside it.
struct CSelectorRect {
    long left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CSelectorRect&) const = default;
};

// The first place of the selector, with no rectangle remembered: at the right side of the area
// the document windows share, SELECTOR_WIDTH by SELECTOR_HEIGHT and centred vertically, made
// smaller where the area is smaller, so that it opens inside the frame.
inline constexpr long SELECTOR_WIDTH = 200;
inline constexpr long SELECTOR_HEIGHT = 150;
CSelectorRect DefaultSelectorRect(const CSelectorRect& area);

// A rectangle moved (and cut down where it is larger) so that all of it lies in the work area;
// one that lies inside already is returned as it is.
CSelectorRect MoveIntoArea(const CSelectorRect& rc, const CSelectorRect& workArea);
