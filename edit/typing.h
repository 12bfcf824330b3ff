// The edit control of an edit window: our own edit control with a programmer's typing rules
// (indentation, Tab on a block, overtype, Home, word selection) and a caret-moved notification.
#pragma once

#include "framework/window.h"
#include "text/linepieces.h"

#include <cstdint>
#include <string>

// Notification code of the caret-moved WM_COMMAND; outside the EN_ range, which the control uses.
constexpr UINT EN_QX_CARETMOVED = 0x7000;

class CQxChild;

class CQxEdit : public CWindow {
public:
    explicit CQxEdit(CQxChild& owner) : m_owner(owner) {}
    CQxChild& Owner() const { return m_owner; }

    bool Create(HWND hParent, bool bHScroll, bool bVScroll);

    void SetSel(std::int32_t nStart, std::int32_t nEnd);
    void GetSel(std::int32_t& nStart, std::int32_t& nEnd) const;
    // 0-based; both 0 while the window is minimised.
    void GetCaretLineCol(std::int32_t& lLine, std::int32_t& nColumn) const;
    // 0-based line and column; the column stops at the line's end.
    void GotoLineCol(std::int32_t lLine, std::int32_t nColumn);
    void KeepCaretOffBottom(std::int32_t lLine);
    std::int32_t PreviousLine() const;
    // Replaces the selection; every change goes through here so the control's undo covers it.
    void ReplaceSel(const std::string& strText, bool bCanUndo = true);
    std::string GetText() const;
    std::string GetLine(std::int32_t lLine) const;
    // The bytes [nStart, nEnd) of the text, without copying the rest.
    std::string GetTextRange(std::int32_t nStart, std::int32_t nEnd) const;
    // A line to be read in pieces, for the typing rules that look at a part of it.
    CLinePieces LinePieces(std::int32_t lLine) const;
    std::int32_t LineIndex(std::int32_t lLine) const;
    std::int32_t LineFromChar(std::int32_t nPos) const;
    std::int32_t LineCount() const;
    void PostCaretMoved();
    // The first column is out of sight to the left.
    bool IsScrolledSideways() const;
    bool IsUtf8() const; // the control's text is UTF-8

    std::int32_t m_nPrevPos = 0;         // position before the last jump; Goto Line's default
    bool m_bHScrollAllowed = true; // the program scrolled; the next horizontal scroll was not the user's
    int m_nLineHeight = 16;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool OnChar(WPARAM wParam, LPARAM lParam);
    bool OnKeyDown(WPARAM wParam, LPARAM lParam);
    void OnDoubleClick();

    CQxChild& m_owner;
};
