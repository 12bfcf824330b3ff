// The host as the program's windows see it: the portable services plus what only windows need
// (the frame that owns them, the screen font, the status bar's fields, the edit popup).
#pragma once

#include "core/host.h"
#include "framework/mdi.h"

class CDocumentList;
class CQxChild;
struct COpenRequest;
class CPrintSetup;
struct CSearchState;

class CWinHost : public CHost {
public:
    enum Switch { SWITCH_OVERTYPE, SWITCH_READ_ONLY, SWITCH_MODIFIED, SWITCH_AUTO_SAVE };

    // The main frame: owner of dialogs, its MDI client holds the document windows.
    virtual CMdiFrame& Frame() = 0;
    virtual CDocumentList& Documents() = 0;
    // The one way a file reaches a window, whatever asks: the window that shows it, or null (the
    // user was told why, or said no).
    virtual CQxChild* OpenFile(const COpenRequest& req) = 0;
    // The font of the edit windows.
    virtual HFONT ScreenFont() = 0;
    // Status bar fields; each does nothing while the bar is hidden.
    virtual void SetStatusSwitch(Switch which, bool bOn) = 0;
    virtual void SetIndentSelection(int nState) = 0; // 0 none, 1 maintain, 2 block
    virtual void SetEncodingField(int nItem) = 0;    // 0 none, else 1 + the window's TextEncoding
    // 1-based; a hex view gives a byte offset. Line -1 marks a minimised window.
    virtual void SetCaretPosition(std::int64_t llLine, int nColumn) = 0;
    // The editing popup menu at a screen point.
    virtual void TrackEditPopup(POINT ptScreen) = 0;
    // The one search state of the program: Find Next in any window goes on with it.
    virtual CSearchState& SearchState() = 0;
    // The printer chosen for this run and the print job.
    virtual CPrintSetup& PrintSetup() = 0;
};
