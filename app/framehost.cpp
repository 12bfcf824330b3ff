// The frame as the host of the document windows: message boxes, alerts, the wait cursor, the
// status bar, the recent files and the screen font; help is handed to its part.
#include "app/qxframe.h"
#include "framework/winapp.h"
#include "resources/resource.h"

#include <cstdio>

// The host's codes equal the system's, so ShowMessage and Alert hand them to MessageBoxA and
// MessageBeep unchanged.
static_assert(ASK_YESNOCANCEL == MB_YESNOCANCEL && ASK_ICONEXCLAMATION == MB_ICONEXCLAMATION &&
                  ASK_ICONQUESTION == MB_ICONQUESTION && ASK_ICONHAND == MB_ICONHAND,
              "the host's message box types are the system's");
static_assert(ANSWER_YES == IDYES && ANSWER_NO == IDNO && ANSWER_OK == IDOK && ANSWER_CANCEL == IDCANCEL,
              "the host's answers are the system's");

void CQxFrame::AddRecentFile(const std::string& strPath) {
    m_settings.m_bMruChanged = true;
    CQxSettings::AddToRecentList(m_settings.m_mruFiles, strPath);
}

std::string CQxFrame::ResString(unsigned nId) { return LoadResString(nId); }

int CQxFrame::ShowMessage(unsigned nType, const std::string& strText) {
    // The caption is always the application title from the resources.
    return ::MessageBoxA(m_hWnd, strText.c_str(), LoadResString(IDS_APP_TITLE).c_str(), nType);
}

void CQxFrame::Alert(unsigned nType) {
    // Every alert is counted, including the ones that only beep.
    ++m_nAlertCount;
    ::MessageBeep(nType);
    if (!(m_settings.m_lFlags & FLAG_VISIBLE_ALERTS)) return;
    // The active document window flashes, or the frame when that window is maximised or absent.
    BOOL bMax = FALSE;
    HWND hChild = GetActiveChildHandle(&bMax);
    // A maximised document window fills the frame, so the frame flashes instead.
    HWND hFlash = hChild && !bMax ? hChild : m_hWnd;
    // Two flashes of 100 ms on and 100 ms off: the call blocks for about 400 ms.
    for (int i = 0; i < 2; ++i) {
        ::FlashWindow(hFlash, TRUE);
        ::Sleep(100);
        ::FlashWindow(hFlash, FALSE);
        ::Sleep(100);
    }
}

void CQxFrame::MemoryAlert() {
    ::MessageBeep(MB_ICONEXCLAMATION);
    StatusMessage(IDS_OUT_OF_MEMORY, 5);
}

void CQxFrame::BeginWait(bool bHide) {
    HCURSOR hOld = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // Only the outermost BeginWait saves the cursor. Begin, Begin, End, End restores it after the
    // second End.
    if (m_nWaitDepth++ == 0) m_hSavedCursor = hOld;
    if (bHide) HideClient(true);
}

void CQxFrame::EndWait() {
    // An EndWait without a matching BeginWait does nothing.
    if (m_nWaitDepth == 0) return;
    if (--m_nWaitDepth == 0) ::SetCursor(m_hSavedCursor ? m_hSavedCursor : ::LoadCursorA(nullptr, IDC_ARROW));
    // The client is shown again on every EndWait, whether or not BeginWait hid it.
    HideClient(false);
}

void CQxFrame::ShowHelp(int nContext) { m_help.Show(nContext); }

void CQxFrame::CreateScreenFont() {
    m_screenFont.Reset();
    std::string strEntry;
    CScreenFontEntry font;
    CIniFile* pIni = m_settings.m_pIniFile.get();
    // With no entry, or one that fails to parse, the font stays empty and ScreenFont falls back to
    // the system fixed font.
    if (!pIni || !pIni->GetString(SECTION_SETTINGS, "ScreenFont", strEntry) || !ParseScreenFont(strEntry, font))
        return;
    static_assert(FONT_FACE_LIMIT == LF_FACESIZE);
    LOGFONTA lf{};
    CClientDC dc(nullptr);
    // Points to pixels: 10 points at 96 dpi give MulDiv(10, 96, 72) = 13.
    lf.lfHeight = ::MulDiv(font.nSize, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = font.nWeight;
    lf.lfItalic = static_cast<BYTE>(font.bItalic);
    lf.lfPitchAndFamily = FIXED_PITCH;
    // At most 31 characters are copied; the zeroed LOGFONT supplies the terminator.
    font.strFace.copy(lf.lfFaceName, LF_FACESIZE - 1);
    m_screenFont.Reset(::CreateFontIndirectA(&lf));
}

HFONT CQxFrame::ScreenFont() {
    return m_screenFont ? m_screenFont.Get() : static_cast<HFONT>(::GetStockObject(SYSTEM_FIXED_FONT));
}

void CQxFrame::TrackEditPopup(POINT ptScreen) { m_menuKeys.TrackEditPopup(ptScreen); }
