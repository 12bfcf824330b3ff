// CQxStatusBar: the status bar of a frame window. zendl.dll implements it; programs import its
// members by ordinal (zendl.def), so the member list and the data layout are a binary interface.
#pragma once

#include <windows.h>
#include <cstdint>

#ifdef ZENDL_BUILD
#define ZENDL_API
#else
#define ZENDL_API __declspec(dllimport)
#endif

enum { ZENDL_MAX_FIELDS = 11 };      // fields one bar can hold, the clock not counted
constexpr UINT ZENDL_NO_FIELD = ~0u; // what the field-creating calls return when they refuse
constexpr LONGLONG ZENDL_NO_LINE = INT64_MIN; // a position field with nothing to show

class CStatusField;

// The object lives in the user's data; the library creates, owns and frees everything behind it
// (window, fields, font, pens, brush, timers, keyboard hook). Texts passed in are copied.
class ZENDL_API CQxStatusBar {
public:
    CQxStatusBar();  // no window yet
    ~CQxStatusBar(); // Destroy

    // 1 when the bar window was created as a child of the frame.
    int Create(HWND hWndParent);
    // 1 if the bar had a window (everything behind it is gone afterwards), else 0.
    int Destroy();

    // Fields from left to right; each returns its index, or ZENDL_NO_FIELD without a window or
    // once ZENDL_MAX_FIELDS exist.
    UINT CreateCurPos();
    UINT CreateSwitch(LPCSTR pszOff, LPCSTR pszOn);
    UINT CreateSelection(LPCSTR pszItems); // items separated by commas
    // A switch that follows the key's toggle state; 1 if the bar has the field afterwards.
    int CreateCapsLock(LPCSTR pszText);
    int CreateNumLock(LPCSTR pszText);
    // Extra space before the next field, in units of the normal gap; negative is ignored.
    void LeaveGap(int nUnits);
    // 1 when the clock exists and its per-minute timer runs; 0 also when there is a clock already.
    int CreateClock();
    void DeleteClock();

    void SetFieldCurPos(UINT nField, DWORD dwLine, UINT nColumn); // the line shows as signed
    // The same for lines and byte offsets past 32 bits; ZENDL_NO_LINE leaves an empty field.
    void SetFieldCurPos64(UINT nField, LONGLONG llLine, UINT nColumn);
    int SetFieldSelection(UINT nField, int nItem);                // the item shown before
    int SetFieldSwitch(UINT nField, int bOn);                     // 1 if it was on before
    int FlipFieldSwitch(UINT nField);                             // the state before the flip

    // A text over the whole bar; a timeout of 0 keeps it until cleared or replaced.
    void DisplayMessage(LPCSTR pszText, UINT nSeconds); // null clears
    void DisplayMessage(UINT nStringId, UINT nSeconds); // from the parent's module; 0 clears
    void ClearMessage();

    // Puts the bar along the bottom of a parent client area of that size; the bar height.
    int Size(int cx, int cy);
    void UpdateColours();  // after a system colour change
    void UpdateKeyLocks(); // after the program becomes active

    CQxStatusBar(const CQxStatusBar&) = delete;
    CQxStatusBar& operator=(const CQxStatusBar&) = delete;

private:
    friend struct CQxStatusBarImpl;

    // Called by the system only.
    static LRESULT CALLBACK StatusWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KbdFilter(int nCode, WPARAM wParam, LPARAM lParam);
    static void CALLBACK TimerInitProc(HWND hWnd, UINT nMsg, UINT_PTR nId, DWORD dwTime);
    static void CALLBACK TimerProc(HWND hWnd, UINT nMsg, UINT_PTR nId, DWORD dwTime);

    int m_bDestroyed;                           // the window is gone or going; never destroy it twice
    int m_bMessageShown;                        // a message covers the fields
    int m_nGap;                                 // gap units before the next field
    CStatusField* m_pClock;                     // or null
    int m_nCapsLockField;                       // index, or -1
    int m_nNumLockField;                        // index, or -1
    UINT_PTR m_nMessageTimer;                   // running message timeout, or 0
    HINSTANCE m_hInstance;                      // module of the parent: message strings come from it
    HWND m_hWnd;                                // null before Create and after Destroy
    HDC m_hDC;                                  // held while measuring or painting
    int m_nFields;                              // entries used in m_apFields
    CStatusField* m_apFields[ZENDL_MAX_FIELDS]; // left to right; the index is the position here
};
