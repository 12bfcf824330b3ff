// The window selector's decisions: which title typed letters pick, and where it opens.
#include "app/selectortext.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectorText, TypedLettersPickTheStartOfATitleOrOfItsFileName) {
    struct Case {
        const char* title;
        const char* typed;
        bool expected;
    } cases[] = {
        {"c:\\src\\library.c", "c:\\src", true}, // the whole path, from its start
        {"c:\\src\\library.c", "lib", true},     // the file name's start
        {"c:\\src\\library.c", "LIB", true},     // case does not count
        {"c:\\src\\library.c", "library.c", true},
        {"c:\\src\\library.c", "src", false}, // a directory in the middle is no name's start
        {"c:\\src\\library.c", "brary", false},
        {"c:\\src\\library.c", "library.cpp", false},
        {"c:library.c", "lib", true}, // after a drive's colon
        {"src/lib/x.c", "x", true},
        {"src/lib/x.c", "lib", false},
        {"Untitled1", "unt", true}, // a title without a directory
        {"Untitled1", "x", false},
        {"", "a", false},
        {"c:\\src\\", "a", false}, // nothing after the last backslash
        {"c:\\src\\a.c", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectorTitleMatches(c.title, c.typed), c.expected) << c.title << " / " << c.typed;
}

TEST(SelectorText, FirstPlaceIsInsideTheDocumentArea) {
    struct Case {
        CSelectorRect area;
        CSelectorRect expected;
    } cases[] = {
        // The right side, 200 by 150, centred vertically: a frame away from the screen's edge.
        {{100, 100, 900, 700}, {700, 325, 900, 475}},
        {{0, 60, 1280, 960}, {1080, 435, 1280, 585}},
        // A smaller area gets a smaller selector, never one that spills out of it.
        {{10, 20, 110, 120}, {10, 20, 110, 120}},
        {{10, 20, 510, 80}, {310, 20, 510, 80}},
        // An empty area (a frame made tiny) gives an empty rectangle at its corner, not a negative one.
        {{50, 50, 50, 50}, {50, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        CSelectorRect rc = DefaultSelectorRect(c.area);
        EXPECT_EQ(rc, c.expected) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

TEST(SelectorText, RectangleIsMovedIntoTheWorkArea) {
    const CSelectorRect work{0, 0, 1280, 984};
    struct Case {
        CSelectorRect rc;
        CSelectorRect expected;
    } cases[] = {
        {{100, 100, 300, 250}, {100, 100, 300, 250}},         // inside: unchanged
        {{3000, 100, 3200, 250}, {1080, 100, 1280, 250}},     // right of the screen, size kept
        {{-900, -700, -700, -550}, {0, 0, 200, 150}},         // left of and above it
        {{1200, 900, 1400, 1050}, {1080, 834, 1280, 984}},    // partly out
        {{-100, 10, 1500, 160}, {0, 10, 1280, 160}},          // wider than the screen: cut down
        {{300, 250, 100, 100}, {100, 100, 300, 250}},         // sides given the wrong way round
    };
    for (const Case& c : cases) {
        CSelectorRect rc = MoveIntoArea(c.rc, work);
        EXPECT_EQ(rc, c.expected) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

} // namespace
