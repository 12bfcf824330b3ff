// RAII owners for system handles, so no early return or exception can leak one.
#pragma once

#include <windows.h>
#include <utility>

// Owns one handle of type T. Traits supplies its empty value, its validity test and its close
// call. The class is move-only, so exactly one owner closes a given handle.
template <class T, class Traits> class CHandleOwner {
public:
    CHandleOwner() = default;
    explicit CHandleOwner(T h) : m_h(h) {}
    ~CHandleOwner() { Reset(); }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;
    // Moving takes the handle and leaves the source empty, so the source's destructor closes
    // nothing.
    CHandleOwner(CHandleOwner&& o) noexcept : m_h(o.Detach()) {}
    CHandleOwner& operator=(CHandleOwner&& o) noexcept {
        // Assignment closes the handle held, if valid, and then takes the other's.
        if (this != &o) Reset(o.Detach());
        return *this;
    }

    T Get() const { return m_h; }
    // The implicit conversion lets an owner be passed straight to API calls while keeping
    // ownership, as with SetClipboardData(CF_TEXT, block).
    operator T() const { return m_h; }
    explicit operator bool() const { return Traits::Valid(m_h); }
    // Gives up ownership without closing, for when the system takes the handle over, such as a
    // block placed on the clipboard.
    T Detach() { return std::exchange(m_h, Traits::Invalid()); }
    // The current handle is closed only if Traits finds it valid. The default argument leaves the
    // owner empty.
    void Reset(T h = Traits::Invalid()) {
        if (Traits::Valid(m_h)) Traits::Close(m_h);
        m_h = h;
    }

private:
    T m_h = Traits::Invalid();
};

// Both nullptr and INVALID_HANDLE_VALUE count as invalid, because APIs differ in which one they
// return on failure; an empty owner holds nullptr.
struct CKernelHandleTraits { // processes, threads, events, mappings
    static HANDLE Invalid() { return nullptr; }
    static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
// Uses the same validity test as kernel handles, but an empty owner holds INVALID_HANDLE_VALUE.
struct CFileHandleTraits { // CreateFile gives INVALID_HANDLE_VALUE on failure
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
// FindFirstFile returns INVALID_HANDLE_VALUE on failure, and a search handle is closed with
// FindClose rather than CloseHandle.
struct CFindHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Valid(HANDLE h) { return h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::FindClose(h); }
};
// DeleteObject cannot free an object while it is selected into a DC. A CSelectObject declared
// after the owner is destroyed first, which puts the old object back before the delete.
template <class T> struct CGdiTraits {
    static T Invalid() { return nullptr; }
    static bool Valid(T h) { return h != nullptr; }
    static void Close(T h) { ::DeleteObject(h); }
};
struct CMenuTraits {
    static HMENU Invalid() { return nullptr; }
    static bool Valid(HMENU h) { return h != nullptr; }
    static void Close(HMENU h) { ::DestroyMenu(h); }
};
struct CGlobalTraits {
    static HGLOBAL Invalid() { return nullptr; }
    static bool Valid(HGLOBAL h) { return h != nullptr; }
    static void Close(HGLOBAL h) { ::GlobalFree(h); }
};
struct CLibraryTraits {
    static HMODULE Invalid() { return nullptr; }
    static bool Valid(HMODULE h) { return h != nullptr; }
    static void Close(HMODULE h) { ::FreeLibrary(h); }
};
// DeleteDC suits only DCs that the program created. DCs from GetDC or BeginPaint go through
// CClientDC and CPaintDC instead.
struct CDCTraits { // device contexts made with CreateDC or returned by the print dialog
    static HDC Invalid() { return nullptr; }
    static bool Valid(HDC h) { return h != nullptr; }
    static void Close(HDC h) { ::DeleteDC(h); }
};
struct CAccelTraits {
    static HACCEL Invalid() { return nullptr; }
    static bool Valid(HACCEL h) { return h != nullptr; }
    static void Close(HACCEL h) { ::DestroyAcceleratorTable(h); }
};

using CKernelHandle = CHandleOwner<HANDLE, CKernelHandleTraits>;
using CFileHandle = CHandleOwner<HANDLE, CFileHandleTraits>;
using CFindHandle = CHandleOwner<HANDLE, CFindHandleTraits>;
using CFontHandle = CHandleOwner<HFONT, CGdiTraits<HFONT>>;
using CPenHandle = CHandleOwner<HPEN, CGdiTraits<HPEN>>;
using CBrushHandle = CHandleOwner<HBRUSH, CGdiTraits<HBRUSH>>;
using CBitmapHandle = CHandleOwner<HBITMAP, CGdiTraits<HBITMAP>>;
using CMenuHandle = CHandleOwner<HMENU, CMenuTraits>;
using CGlobalHandle = CHandleOwner<HGLOBAL, CGlobalTraits>;
using CLibraryHandle = CHandleOwner<HMODULE, CLibraryTraits>;
using CDCHandle = CHandleOwner<HDC, CDCTraits>;
using CAccelHandle = CHandleOwner<HACCEL, CAccelTraits>;

// Locks a global block for the lifetime of the object.
template <class T = void> class CGlobalLock {
public:
    // A null handle gives a null pointer without calling GlobalLock, and so does a failed lock. A
    // moveable block's pointer stays good only while this object lives.
    explicit CGlobalLock(HGLOBAL h) : m_h(h), m_p(h ? static_cast<T*>(::GlobalLock(h)) : nullptr) {}
    ~CGlobalLock() {
        // The block is unlocked only if the lock succeeded, so the lock count stays balanced.
        if (m_p) ::GlobalUnlock(m_h);
    }
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    HGLOBAL m_h;
    T* m_p;
};

// A device context obtained with GetDC, released on scope exit.
class CClientDC {
public:
    // A DC from GetDC is given back with ReleaseDC to the same window, never deleted. A failed
    // GetDC releases nothing.
    explicit CClientDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    ~CClientDC() {
        if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// BeginPaint/EndPaint pair.
class CPaintDC {
public:
    // Meant for WM_PAINT. EndPaint is always paired with BeginPaint, and Info gives the area to
    // repaint.
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    operator HDC() const { return m_hDC; }
    const PAINTSTRUCT& Info() const { return m_ps; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    PAINTSTRUCT m_ps{};
};

// Selects a GDI object into a DC and puts the old one back.
class CSelectObject {
public:
    // SelectObject returns the object it replaced. The destructor selects that object back,
    // leaving the DC as it was found and the selected object free to delete.
    CSelectObject(HDC hDC, HGDIOBJ hObj) : m_hDC(hDC), m_hOld(::SelectObject(hDC, hObj)) {}
    ~CSelectObject() { ::SelectObject(m_hDC, m_hOld); }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
