// Editing commands.
#include "edit/editcmds.h"
#include "app/services.h"
#include "edit/editlogic.h"
#include "edit/qxedit.h"

#include <algorithm>

void ShiftSelectedLines(CQxEdit& edit, int nColumns, int nTabSize) {
    long s, e;
    edit.GetSel(s, e);
    long first = edit.LineFromChar(s), last = edit.LineFromChar(e);
    bool bBusy = last - first + 1 > 3;
    if (bBusy) {
        edit.SendMessage(WM_SETREDRAW, FALSE);
        BeginWait();
    }
    long blockStart = edit.LineIndex(first);
    long lastStart = edit.LineIndex(last);
    long blockEnd = lastStart + static_cast<long>(edit.SendMessage(EM_LINELENGTH, static_cast<WPARAM>(lastStart)));
    std::string text = edit.GetText();
    std::string_view block(text.data() + blockStart, static_cast<std::size_t>(blockEnd - blockStart));
    CShiftResult r = ShiftLines(block, nColumns, nTabSize);
    if (r.bChanged) {
        // The whole block in one replacement: one Undo restores every line.
        edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(blockStart), blockEnd);
        edit.ReplaceSel(r.strText);
        long ns = std::max(blockStart, s + r.nFirstDelta);
        long ne = std::max(edit.LineIndex(last), e + r.nTotalDelta);
        edit.SetSel(ns, ne);
    }
    if (bBusy) {
        edit.SendMessage(WM_SETREDRAW, TRUE);
        ::InvalidateRect(edit.m_hWnd, nullptr, TRUE);
        EndWait();
    }
}
