// The file edit window: an MDI document window around the edit control.
#pragma once

#include "edit/qxchild.h"

class CQxFileEdit : public CQxChild {
public:
    explicit CQxFileEdit(unsigned nOptions) : CQxChild(nOptions) {}

    // Creates the window with a file's text (strPath empty: untitled).
    bool Create(const std::string& strPath, const std::string& strText);
    HWND EditControl() const { return m_hEdit; }
    std::string GetTitle() const override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    void GotoLineCol(long lLine, int nColumn);

    HWND m_hEdit = nullptr;
    std::string m_strPath; // the file's full lower-case path; empty while untitled
};
