// Where a dialog goes over its parent. Portable.
#pragma once

struct CDialogOffset {
    int x;
    int y;
};

// The x offset is rounded down to a multiple of 8 (so the dialog sits on a character cell);
// a dialog wider than its parent goes 6 pixels in, one taller 18 pixels down.
inline CDialogOffset CenterOffset(int nParentWidth, int nParentHeight, int nDialogWidth, int nDialogHeight) {
    int x = ((nParentWidth - nDialogWidth) / 2 + 4) & ~7;
    int y = (nParentHeight - nDialogHeight) / 2;
    return {x < 0 ? 6 : x, y < 0 ? 18 : y};
}
