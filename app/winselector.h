// The window selector: a small floating list of the document windows; choosing one activates it.
#pragma once

#include "framework/handles.h"
#include "framework/modeless.h"
#include "framework/window.h"

#include <string>
#include <string_view>
#include <vector>

// The selector's remembered rectangle: up to four comma-separated numbers over the default one;
// reading stops at the first number not followed by a comma.
RECT ParseSelectorRect(std::string_view text, RECT rcDefault);

class CWinSelector : public CWindow {
public:
    // Opens the selector owned by the frame over a rectangle, filled with the document windows
    // (windows with an owner, such as icon titles, left out) and the active one selected; null
    // when it could not be made. It deletes itself once its window is gone.
    static CWinSelector* Open(HWND hFrame, const RECT& rc, const std::vector<HWND>& children, HWND hActive);

    CModelessLink& Link() { return m_link; }
    HWND List() const { return m_list.m_hWnd; }
    // The titles in list order, and the window of the selected entry (null when none).
    std::vector<std::string> Titles() const;
    HWND Selected() const;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {
        if (m_bOpen) delete this;
    }

private:
    // The list box, taken over so that typed letters pick a window by the start of its title or of
    // its file name.
    class CSelectorList : public CWindow {
    public:
        explicit CSelectorList(CWinSelector& owner) : m_owner(owner) {}

    protected:
        LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    private:
        CWinSelector& m_owner;
        std::string m_strTyped; // letters typed one after the other
        LONG m_nLastKeyTime = 0;
    };

    CWinSelector() = default;
    void OnWindowList(UINT nCode, HWND hChild);
    int FindItem(HWND hChild) const;
    int FindTyped(std::string_view typed) const; // the first entry the letters pick, or -1
    void AddItem(HWND hChild);
    void ActivateSelected();

    CSelectorList m_list{*this};
    CBrushHandle m_brBack;
    bool m_bOpen = false; // the window came to be: the object now goes with it
    CModelessLink m_link; // told as the window goes; the owner reads its place then
};
