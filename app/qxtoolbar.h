// The tool bar: a strip of bitmap buttons above the MDI client that send their commands to the frame.
#pragma once

#include "framework/handles.h"
#include "framework/window.h"

#include <functional>
#include <memory>
#include <vector>

class CQxToolBar;

// One place on the bar: a button or a gap.
class CToolItem {
public:
    CToolItem(UINT nId, int nWidth) : m_nId(nId), m_nWidth(nWidth) {}
    virtual ~CToolItem() = default;
    virtual void Draw(CQxToolBar&, HDC) {}
    virtual bool HitTest(POINT) const { return false; }
    virtual bool IsButton() const { return false; }

    UINT m_nId;         // command sent, and the key to find the item
    int m_nWidth;       // pixels
    RECT m_rc{};        // in the bar's client coordinates
    bool m_bEnabled = true;
    bool m_bPressed = false; // shown pressed while the mouse holds it
    int m_nState = 0;        // kept for the callback
};

// 8 pixels of nothing between groups.
class CToolGap : public CToolItem {
public:
    explicit CToolGap(UINT nId = 0) : CToolItem(nId, 8) {}
};

class CToolButton : public CToolItem {
public:
    CToolButton(int nImage, UINT nId) : CToolItem(nId, 24), m_nImage(nImage) {}
    void Draw(CQxToolBar& bar, HDC hDC) override;
    bool HitTest(POINT pt) const override { return m_bEnabled && ::PtInRect(&m_rc, pt); }
    bool IsButton() const override { return true; }
    int m_nImage; // position in the image strips
};

class CQxToolBar : public CWindow {
public:
    // Called with -1 when a button is pressed, -2 when it is let go elsewhere, and the button's
    // state on a click, whose result becomes the new state.
    using Callback = std::function<int(CToolItem& item, int nCode, UINT nId)>;
    static constexpr int MAX_ITEMS = 32;
    static constexpr int IMAGE_W = 20, IMAGE_H = 17, IMAGE_COUNT = 24;
    static constexpr DWORD STYLE_BITMAPS = 8; // top of the frame, with images

    ~CQxToolBar() override { Destroy(); }

    bool Create(DWORD dwStyle, HWND hParent, UINT nColourBitmap, UINT nMonoBitmap);
    void Destroy();
    bool Exists() const { return m_hWnd != nullptr; }
    // Places the bar across the parent's top; its height.
    int Layout(int cxParent, int cyParent);
    void Show(bool bShow);
    bool SysColorChange();
    bool Add(std::unique_ptr<CToolItem> item) { return InsertBefore(std::move(item), 0, true); }
    bool InsertBefore(std::unique_ptr<CToolItem> item, UINT nId, bool bAppend = false);
    bool RemoveById(UINT nId);
    void EnableById(UINT nId, bool bEnable);
    // The first item with this id, or null.
    CToolItem* Find(UINT nId) const;
    const std::vector<std::unique_ptr<CToolItem>>& Items() const { return m_items; }
    int Height() const { return m_nBarHeight; }
    HWND Tips() const { return m_hTips; }

    Callback m_callback;

    // Drawing objects shared by the items.
    bool IsColour() const { return m_bColour; }
    HDC EnabledStrip() const { return m_dcEnabled; }
    HDC DisabledStrip() const { return m_dcDisabled; }
    HPEN FramePen() const { return m_penFrame; }
    HPEN ShadowPen() const { return m_penShadow; }
    HPEN HighlightPen() const { return m_penHighlight; }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool MakeDrawingObjects();
    bool BuildImages();
    void Relayout(std::size_t nFrom);
    void Repaint(const CToolItem& item);
    void Press(CToolItem& item, bool bPressed);
    CToolItem* ItemAt(POINT pt) const;
    void OnPaint();
    void UpdateTips();

    std::vector<std::unique_ptr<CToolItem>> m_items;
    HWND m_hParent = nullptr;
    UINT m_nColourBitmap = 0, m_nMonoBitmap = 0;
    CDCHandle m_dcEnabled, m_dcDisabled;
    CBitmapHandle m_bmEnabled, m_bmDisabled;
    HGDIOBJ m_hOldEnabled = nullptr, m_hOldDisabled = nullptr;
    CBrushHandle m_brFace;
    CPenHandle m_penFrame, m_penShadow, m_penHighlight;
    bool m_bColour = true;
    int m_nBorder = 1;
    bool m_bVisible = false;
    DWORD m_dwStyle = 0;
    int m_nBarHeight = 0, m_nItemTop = 0, m_nItemHeight = 0;
    CToolItem* m_pCaptured = nullptr; // the item the mouse holds
    bool m_bShownPressed = false;
    HWND m_hTips = nullptr; // hover tips with the status bar's help texts
};
