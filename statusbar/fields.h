// The fields of a status bar: position, switch, selection and clock, drawn as sunken boxes.
#pragma once

#include "statusbar/fieldtext.h"
#include "statusbar/qxstatus.h"

#include <windows.h>
#include <string>
#include <string_view>
#include <vector>

// What painting a field needs from the library's shared drawing objects.
struct CFieldPaintTools {
    HPEN hpenShadow;
    HPEN hpenHighlight;
    bool bColour; // a two-colour display gets no borders
};

class CStatusField {
public:
    explicit CStatusField(const RECT& rcField);
    virtual ~CStatusField() = default;
    CStatusField(const CStatusField&) = delete;
    CStatusField& operator=(const CStatusField&) = delete;

    virtual void Paint(HDC hDC, const CFieldPaintTools& tools) = 0;
    // Keeps the width; the whole bar repaints.
    virtual void Move(HWND hWnd, int nLeft);
    // The operations below change only fields of their own kind; the others return 0.
    virtual void SetCurPos(HWND, long long, unsigned) {}
    virtual int SetSelection(HWND, int) { return 0; }
    virtual int SetSwitch(HWND, int) { return 0; }
    virtual int Flip(HWND) { return 0; }

    const RECT& FieldRect() const { return m_rcField; }
    int Width() const { return m_rcField.right - m_rcField.left; }
    void InvalidateText(HWND hWnd) const;

protected:
    void PaintText(HDC hDC, const CFieldPaintTools& tools, std::string_view text) const;
    void Place(int nLeft); // moves both rectangles, keeping the width

    RECT m_rcField; // client coordinates of the bar window
    RECT m_rcText;  // inside the sunken border
};

class CCurPosField : public CStatusField {
public:
    using CStatusField::CStatusField;
    void Paint(HDC hDC, const CFieldPaintTools& tools) override;
    // ZENDL_NO_LINE empties the field.
    void SetCurPos(HWND hWnd, long long llLine, unsigned nColumn) override;

private:
    long long m_llLine = 0;
    unsigned m_nColumn = 0;
};

class CSelectionField : public CStatusField {
public:
    CSelectionField(const RECT& rcField, std::vector<std::string> items);
    void Paint(HDC hDC, const CFieldPaintTools& tools) override;
    int SetSelection(HWND hWnd, int nItem) override;

private:
    int m_nCurrent = 0;
    std::vector<std::string> m_items;
};

class CSwitchField : public CStatusField {
public:
    CSwitchField(const RECT& rcField, std::string strOff, std::string strOn);
    void Paint(HDC hDC, const CFieldPaintTools& tools) override;
    int SetSwitch(HWND hWnd, int bOn) override;
    int Flip(HWND hWnd) override;

private:
    int m_bOn = 0;
    std::string m_strOff;
    std::string m_strOn;
};

class CClockField : public CStatusField {
public:
    CClockField(const RECT& rcField, const CClockFormat& fmt);
    void Paint(HDC hDC, const CFieldPaintTools& tools) override;
    // Only the clock's old and new places repaint; the bar around it is unchanged.
    void Move(HWND hWnd, int nLeft) override;

    bool m_bCounted = false; // its timer runs, so deleting it takes it off the clock count

private:
    CClockFormat m_fmt; // as the settings were when the clock was made
};

// Width of the widest of the texts in the bar window's plain context (its default font).
int MeasureFieldTexts(HDC hDC, const std::vector<std::string>& texts);
