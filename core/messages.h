// Private window messages between the program's own windows. The same numbers mean EM_, LB_
// and other control messages when sent to controls, so they are only ever sent to our windows.
#pragma once

enum : unsigned {
    UM_GREPSTEP = 0x401,       // frame: a global search work step
    UM_SETMENU = 0x402,        // frame: wParam 3 or 4, switch the menu bar
    UM_FONTCHANGED = 0x403,    // document windows: take over the font (wParam 1: the program's)
    UM_TABSCHANGED = 0x404,    // document windows: the tab width changed
    UM_TASKDONE = 0x405,       // frame: a project command ended; lParam non-zero on failure
    UM_PROJECTCHANGED = 0x407, // frame: another project was selected
    UM_CARETPOS = 0x408,       // frame: wParam column, lParam line, both 1-based
    UM_GETCARETPOS = 0x409,    // document windows: lParam points to a CCaretPos to fill in
    UM_WINDOWLIST = 0x40A,     // frame, selector: wParam code, lParam the document window's HWND
    UM_OPENFILE = 0x40B,       // frame: wParam 1 shows the wait cursor; lParam a COpenRequest*
    UM_GOTOPOS = 0x40C,        // document windows: wParam column, lParam line (or address)
    UM_WRITEFILE = 0x40D,      // document windows: lParam a file name; replies 0 on success
    UM_CHECKFILE = 0x40E,      // edit windows: check whether another program changed the file
    UM_APPENDTEXT = 0x40F,     // results log: wParam length, lParam the text
    UM_MARKCLEAN = 0x410,      // edit windows: mark clean
    UM_SETTITLE = 0x411,       // document windows: lParam the new title
    UM_COLOURSCHANGED = 0x4E0, // document windows: the colouring settings changed
};

// The menu bars of UM_SETMENU, by their resource numbers: without and with document windows.
enum : unsigned { MENU_NOCHILD = 3, MENU_CHILD = 4 };

// Window list codes of UM_WINDOWLIST.
enum : unsigned {
    WL_CREATED = 1,
    WL_DESTROYED = 2,
    WL_ACTIVATED = 6,
    WL_TITLE_CHANGED = 12,
};

// Other programs append to a results log with WM_COPYDATA and this code instead of UM_APPENDTEXT.
enum : unsigned long { COPYDATA_APPENDTEXT = 0x4F52424C };

struct CCaretPos {
    long long m_lLine; // 1-based; a hex view's byte offset, which may pass 32 bits
    int m_nColumn; // 1-based
};
