// The way from a line of a results window to the place it names, for every kind of results window:
// a double-click, a right-click, Enter or Goto Line reads the caret line's reference, selects it
// and opens the file there.
#pragma once

#include "ui/qxchild.h"

#include <cstddef>
#include <string>

class CResultsNavigator {
public:
    // What the navigator needs of the window whose lines it follows.
    class CLines {
    public:
        virtual std::string CaretLineText() = 0;
        // The lines are UTF-8; the file names they hold are then taken back into the code page.
        virtual bool LinesAreUtf8() { return false; }
        // Selects the reference just read: the first nChars of the caret line.
        virtual void SelectReference(std::size_t nChars) = 0;
        // Puts the caret where the right button went down (lParam as the window got it), as a
        // left click there would.
        virtual void CaretToPoint(LPARAM lParam) = 0;
        // Goes where the caret line leads, for a window whose lines lead elsewhere than to the file
        // reference they hold; true when it took the go (and said so if it found no place).
        virtual bool Follow() { return false; }

    protected:
        ~CLines() = default;
    };

    CResultsNavigator(CQxChild& window, CLines& lines, bool bEnabled)
        : m_bEnabled(bEnabled), m_window(window), m_lines(lines) {}
    CResultsNavigator(const CResultsNavigator&) = delete;
    CResultsNavigator& operator=(const CResultsNavigator&) = delete;

    // Opens the file and place the caret line names; false, with the alert, when it names none.
    bool Go();
    // Goes once the message being handled is done with, so that the window opening does not
    // come in the middle of a click or a key.
    void GoLater();
    // Goto Line (to the caret line's place) and help on the window; false for the others, and for
    // every command while the lines lead nowhere.
    bool OnCmdMsg(UINT nID, CCmdUI* pUI);
    // The double and right click, and the posted go; true, with the answer in lResult, when taken.
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    const bool m_bEnabled; // the window's lines may name places

private:
    void OnGoto(UINT);
    void OnHelp(UINT);

    CQxChild& m_window; // its host opens the files, its directory makes the names whole
    CLines& m_lines;
};
