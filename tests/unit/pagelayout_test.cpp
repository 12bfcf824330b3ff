// Page layout of printed text: templates, margins, the printable area and lines on pages.
#include "print/pagelayout.h"
#include "text/editbuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// These are the values the codes insert: &f the name, &F the path, &d and &D the short and long
// date, and &t the time, as the rows below expect.
const CHeaderTexts TEXTS{"a.c", "c:\\src\\a.c", "3/5/93", "Friday March 5 1993", "2:05 PM"};

using P = CHeaderPiece;
constexpr TextAlign L = TextAlign::left, C = TextAlign::centre, R = TextAlign::right;

TEST(PageTemplate, CodesInsertAndPlace) {
    struct Case {
        const char* pszTemplate;
        std::vector<P> expected;
    };
    const Case cases[] = {
        {"&f", {{C, "a.c"}}},
        {"Page &p", {{C, "Page 7"}}},
        {"&F &d &D &t", {{C, "c:\\src\\a.c 3/5/93 Friday March 5 1993 2:05 PM"}}},
        {"&l&f&r&d", {{L, "a.c"}, {R, "3/5/93"}}},
        {"mid&lleft&cagain&rright", {{C, "mid"}, {L, "left"}, {C, "again"}, {R, "right"}}},
        {"&x &P", {{C, "&x &P"}}},
        {"a&&b", {{C, "a&&b"}}},
        {"end&", {{C, "end&"}}},
        {"&", {{C, "&"}}},
        {"&l&r", {}},
        {"", {}},
    };
    // The rows fix these rules. Text before any alignment code is centred. &l, &c and &r each
    // start a new piece with their alignment. &p inserts the page number passed in, 7 here. An
    // unknown code, && and a trailing & stay as typed. Pieces left empty are dropped, so &l&r and
    // an empty template give none.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandHeaderFooter(c.pszTemplate, TEXTS, 7), c.expected) << c.pszTemplate;
}

TEST(PageTemplate, AnyLengthAndAnyCodesAreSafe) {
    std::string tmpl;
    for (int i = 0; i < 20000; ++i)
        tmpl += "&F&p&q";
    // The template repeats &F&p&q 20,000 times. Each repeat gives the 10-character path, the 5
    // digits of 32767 and the literal &q, which is 17 characters, so the result is one centred
    // piece of 340,000.
    std::vector<P> pieces = ExpandHeaderFooter(tmpl, TEXTS, 32767);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].strText.size(), 20000 * (TEXTS.strPath.size() + 5 + 2));
    EXPECT_EQ(pieces[0].strText.substr(0, 17), "c:\\src\\a.c32767&q");
    // Every byte value after an ampersand, the zero byte included.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += std::string("&") + static_cast<char>(c);
    // Each of the 256 byte values follows an ampersand, the zero byte included, and the expansion
    // must still return pieces.
    EXPECT_FALSE(ExpandHeaderFooter(all, TEXTS, 1).empty());
}

TEST(PageSettings, MarginsAndFontEntries) {
    struct MarginCase {
        const char* pszText;
        CPageMargins expected;
    };
    const MarginCase margins[] = {
        {"250,200,250,200", {250, 200, 250, 200}},
        {" 10, -5,7x,+3,99", {10, -5, 7, 3}},
        {",,1,,2", {1, 2, 0, 0}},
        {"12", {12, 0, 0, 0}},
        {"abc,5", {0, 5, 0, 0}},
        {"99999999999999,-99999999999999", {2147483647, -2147483647 - 1, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    // The rows fix how margins parse. Left, top, right and bottom are split at commas. Blanks and
    // a plus sign before the digits are accepted, and anything after the digits is ignored (7x
    // gives 7). An empty field takes no slot, so ,,1,,2 gives 1 and 2, but a field without digits
    // takes a slot as 0. Fields past four are ignored, and values beyond int clamp to its limits.
    for (const MarginCase& c : margins) {
        CPageMargins m = ParsePageMargins(c.pszText);
        EXPECT_EQ(m.nLeft, c.expected.nLeft) << c.pszText;
        EXPECT_EQ(m.nTop, c.expected.nTop) << c.pszText;
        EXPECT_EQ(m.nRight, c.expected.nRight) << c.pszText;
        EXPECT_EQ(m.nBottom, c.expected.nBottom) << c.pszText;
    }

    struct FontCase {
        const char* pszText;
        bool bEntry;
        const char* pszFace;
        int nHeight, nWeight, nItalic;
    };
    const FontCase fonts[] = {
        {"Courier New,-10,700,1", true, "Courier New", -10, 700, 1},
        {"Courier New", true, "Courier New", 0, 0, 0},
        {"Courier,-12", true, "Courier", -12, 0, 0},
        {"Courier,-12x,400", true, "Courier", -12, 0, 0}, // the weight follows no comma
        {"0123456789012345678901234567890123,-9", true, "", 0, 0, 0},
        {"", false, "", 0, 0, 0},
    };
    // A face alone, or a face with some numbers, is an entry whose missing numbers are 0. In
    // -12x,400 the junk after -12 stops the reading, so the weight stays 0. A 34-character face
    // gives an entry with everything empty. Empty text is no entry.
    for (const FontCase& c : fonts) {
        CPrinterFontEntry font;
        EXPECT_EQ(ParsePrinterFont(c.pszText, font), c.bEntry) << c.pszText;
        EXPECT_EQ(font.strFace, c.pszFace) << c.pszText;
        EXPECT_EQ(font.nHeight, c.nHeight) << c.pszText;
        EXPECT_EQ(font.nWeight, c.nWeight) << c.pszText;
        EXPECT_EQ(font.nItalic, c.nItalic) << c.pszText;
    }
    // The expected heights equal the point size times the resolution over 72, truncated toward
    // zero: 10 × 300 / 72 = 41.67 gives -41, and 10 × 2400 / 72 = 333.3 gives -333.
    EXPECT_EQ(PrinterFontHeight(-10, 300), -41);
    EXPECT_EQ(PrinterFontHeight(-10, 2400), -333);
}

TEST(PageSettings, PrinterEntryNeedsAllThreeNames) {
    struct Case {
        const char* pszEntry;
        bool bOk;
        const char *pszDevice, *pszDriver, *pszPort;
    };
    const Case cases[] = {
        {"PDF,winspool,CUPS:PDF", true, "PDF", "winspool", "CUPS:PDF"},
        {"HP LaserJet III,HPPCL5MS,LPT1:,extra", true, "HP LaserJet III", "HPPCL5MS", "LPT1:"},
        {",,,", false, "", "", ""},          {"", false, "", "", ""},
        {"PDF", false, "", "", ""},          {"PDF,winspool", false, "", "", ""},
        {"PDF,winspool,", false, "", "", ""}, {",winspool,LPT1:", false, "", "", ""},
    };
    // Device, driver and port must all be non-empty, and a fourth field is ignored. After a
    // refusal the names are not checked.
    for (const Case& c : cases) {
        CPrinterNames names;
        EXPECT_EQ(ParsePrinterEntry(c.pszEntry, names), c.bOk) << c.pszEntry;
        if (!c.bOk) continue;
        EXPECT_EQ(names.strDevice, c.pszDevice);
        EXPECT_EQ(names.strDriver, c.pszDriver);
        EXPECT_EQ(names.strPort, c.pszPort);
    }
}

TEST(PrintArea, MarginsClampedToThePrintableArea) {
    struct Case {
        const char* pszName;
        CPrinterMetrics metrics;
        CPageMargins margins;
        CPrintArea expected;
    };
    const Case cases[] = {
        {"offset taken off",
         {2400, 3000, 200, 250, 50, 40, 0, 0},
         {250, 200, 250, 200},
         {250, 200, 2100, 2760}},
        {"strips widen the right and bottom",
         {2400, 3000, 200, 250, 0, 0, 30, 20},
         {250, 200, 250, 200},
         {300, 240, 2130, 2780}},
        {"past a third", {2400, 3000, 200, 250, 0, 0, 0, 0}, {800, 900, 800, 900}, {0, 0, 2400, 3000}},
        {"inside the unprintable border",
         {2400, 3000, 200, 250, 400, 400, 0, 0},
         {10, 10, -50, -50},
         {0, 0, 2400, 3000}},
        {"no size reported", {2400, 3000, 0, 0, 0, 0, 0, 0}, {250, 200, 250, 200}, {0, 0, 2400, 3000}},
        // A3 at 2,400 dpi: positions far beyond 16 bits.
        {"A3 at 2400 dpi",
         {28063, 39685, 297, 420, 0, 0, 0, 0},
         {250, 200, 250, 200},
         {2362, 1889, 25701, 37796}},
    };
    // The expected areas fit margins given in tenths of the size unit, scaled by page units over
    // size. In the first row 2400 / 200 = 12 units per size unit, so a left margin of 250 is 300
    // units; less the offset 50, that gives 250, and the right edge is 2400 − 300 = 2100. In the
    // second row the strips 30 and 20 are added to the right and bottom. Margins past a third of
    // the page, margins inside the unprintable border, and a page with no size all give the whole
    // page.
    for (const Case& c : cases) {
        CPrintArea a = ComputePrintArea(c.metrics, c.margins);
        EXPECT_EQ(a.nLeft, c.expected.nLeft) << c.pszName;
        EXPECT_EQ(a.nTop, c.expected.nTop) << c.pszName;
        EXPECT_EQ(a.nRight, c.expected.nRight) << c.pszName;
        EXPECT_EQ(a.nBottom, c.expected.nBottom) << c.pszName;
    }
}

TEST(PrintLines, AllOrTheSelectedLinesWhole) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    text += "last";
    EXPECT_EQ(PrintLines(text, false, 0, 0).size(), 21u);
    EXPECT_EQ(PrintLines(text, false, 0, 0).back(), "last");
    std::size_t l10 = text.find("line10"), l12 = text.find("line12");
    std::vector<std::string_view> sel = PrintLines(text, true, l10 + 2, l12 + 1);
    ASSERT_EQ(sel.size(), 3u);
    EXPECT_EQ(sel[0], "line10");
    EXPECT_EQ(sel[2], "line12");
    // Ending at the first character of a line includes that line.
    EXPECT_EQ(PrintLines(text, true, l10, l12).size(), 3u);
    // A selection spans lines across two line ends, but not when it stays within one line.
    EXPECT_TRUE(SelectionSpansLines(text, l10, l12));
    EXPECT_FALSE(SelectionSpansLines(text, l10, l10 + 4));
    EXPECT_EQ(PrintLines("", false, 0, 0).size(), 1u); // an empty file still prints a page
}

// The printed lines are the window's lines: the edit buffer's line index is the referee.
TEST(PrintLines, BreakWhereTheEditWindowBreaks) {
    // These texts mix a lone LF, a lone CR, CR CR LF, LF CR LF and ends with nothing after them.
    // The line count and each line's text must match the buffer's.
    const std::string texts[] = {
        "ab\ncd\r\nef", "ab\rcd\r\nef", "a\r\r\nb", "a\n\r\nb", "\r\n\r\n", "x\r", "\n", "a\r\n",
    };
    for (const std::string& text : texts) {
        CEditBuffer buf;
        buf.SetText(text);
        std::vector<std::string_view> lines = PrintLines(text, false, 0, 0);
        ASSERT_EQ(lines.size(), buf.LineCount()) << testing::PrintToString(text);
        for (std::size_t n = 0; n < lines.size(); ++n)
            EXPECT_EQ(lines[n], buf.Text(buf.LineStart(n), buf.LineEnd(n))) << testing::PrintToString(text) << n;
        // A selection from the start to the end of each window line is that line alone.
        for (std::size_t n = 0; n < lines.size(); ++n) {
            // For every line, going from its start to its end is no span and prints that line
            // alone, even where a lone CR or LF ends it.
            EXPECT_FALSE(SelectionSpansLines(text, buf.LineStart(n), buf.LineEnd(n)));
            std::vector<std::string_view> sel = PrintLines(text, true, buf.LineStart(n), buf.LineEnd(n));
            ASSERT_EQ(sel.size(), 1u) << testing::PrintToString(text) << n;
            EXPECT_EQ(sel[0], lines[n]);
        }
    }
}

// Records what reaches the printer.
class CRecordingDevice : public CPageDevice {
public:
    // Holds one output: the count of pages started when it was written, its position, its text and
    // its alignment.
    struct Text {
        int nPage, x, y;
        std::string strText;
        TextAlign align;
    };
    std::vector<Text> m_texts;
    std::vector<int> m_pages; // pages started, by the layout's count from 1
    int m_nEnded = 0;
    int m_nFailStart = 0;   // fail starting the page with this count
    int m_nFailText = 0;    // fail the text with this count
    int m_nCancelAfter = 0; // cancel once this many texts went out
    // Set between StartPage and EndPage. The EXPECTs check that the layout never nests pages,
    // never ends a page it did not start and never writes outside a page.
    bool m_bInPage = false;

    bool StartPage() override {
        EXPECT_FALSE(m_bInPage);
        // m_pages.size() + 1 is the count of the page being started, so a matching m_nFailStart
        // refuses that page before it is recorded.
        if (static_cast<int>(m_pages.size()) + 1 == m_nFailStart) return false;
        m_pages.push_back(static_cast<int>(m_pages.size()) + 1);
        m_bInPage = true;
        return true;
    }
    bool EndPage() override {
        EXPECT_TRUE(m_bInPage);
        m_bInPage = false;
        ++m_nEnded;
        return true;
    }
    bool TextOut(int x, int y, std::string_view text, TextAlign align) override {
        EXPECT_TRUE(m_bInPage);
        // Texts follow the same count rule. A refused text is not recorded, so m_texts.size()
        // stays at the number written before it.
        if (static_cast<int>(m_texts.size()) + 1 == m_nFailText) return false;
        // Each text is tagged with the count of pages this device started, not with the layout's
        // page number, so the first page of a range print is page 1 here.
        m_texts.push_back({static_cast<int>(m_pages.size()), x, y, std::string(text), align});
        return true;
    }
    bool Cancelled() override {
        // Once m_nCancelAfter texts are out, the layout is told to stop; this applies only when
        // m_nCancelAfter is above 0.
        return m_nCancelAfter > 0 && static_cast<int>(m_texts.size()) >= m_nCancelAfter;
    }

    std::vector<Text> OnPage(int nPage) const {
        std::vector<Text> out;
        for (const Text& t : m_texts)
            if (t.nPage == nPage) out.push_back(t);
        return out;
    }
};

// 10 units a character, 10 a line: 30 columns; with header and footer, lines at y 20 to 70.
CPageFormat SmallPage() {
    // The 100-unit height holds 10 lines. The header, the footer and an empty line beside each
    // take four of them.
    CPageFormat f;
    f.area = {100, 0, 400, 100};
    f.nLineHeight = 10;
    f.nCharWidth = 10;
    f.nTabSize = 8;
    f.strHeader = "&f";
    f.strFooter = "Page &p";
    f.texts = TEXTS;
    return f;
}

CPageLayout::Outcome Print(CRecordingDevice& dev, const CPageFormat& format,
                           const std::vector<std::string>& lines) {
    // PrintLine runs only after Begin succeeds, but Finish always runs, so a failed Begin still
    // reports its outcome.
    CPageLayout layout(dev, format);
    if (layout.Begin())
        for (const std::string& line : lines)
            layout.PrintLine(line);
    return layout.Finish();
}

std::vector<std::string> Numbered(int n) {
    // The lines are L1 to Ln, so each test can tell which line landed where.
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("L" + std::to_string(i));
    return lines;
}

TEST(PageLayout, HeaderTextAndFooterOnEveryPage) {
    CRecordingDevice dev;
    CPageFormat f = SmallPage();
    // This layout only reports the geometry; Print builds its own layout on the same device.
    CPageLayout layout(dev, f);
    EXPECT_EQ(layout.Columns(), 30);
    EXPECT_EQ(layout.LinesPerPage(), 6);
    EXPECT_EQ(Print(dev, f, Numbered(7)), CPageLayout::Outcome::printed);
    EXPECT_EQ(dev.m_pages, (std::vector<int>{1, 2}));
    EXPECT_EQ(dev.m_nEnded, 2);
    auto page1 = dev.OnPage(1);
    // Page 1 holds the header, six lines and the footer. The header's x of 250 is the middle of
    // the area's 100 to 400.
    ASSERT_EQ(page1.size(), 8u);
    // The file name centred on the top line, an empty line, the text, then the footer on the
    // last line above the bottom margin with one empty line above it.
    EXPECT_EQ(page1[0].strText, "a.c");
    EXPECT_EQ(page1[0].x, 250);
    EXPECT_EQ(page1[0].y, 0);
    EXPECT_EQ(page1[0].align, C);
    EXPECT_EQ(page1[1].strText, "L1");
    EXPECT_EQ(page1[1].x, 100);
    EXPECT_EQ(page1[1].y, 20);
    EXPECT_EQ(page1[6].y, 70);
    EXPECT_EQ(page1[7].strText, "Page 1");
    EXPECT_EQ(page1[7].y, 90);
    auto page2 = dev.OnPage(2);
    // Page 2 holds the header, L7 and the footer; the footer still prints on a page the text does
    // not fill.
    ASSERT_EQ(page2.size(), 3u);
    EXPECT_EQ(page2[1].strText, "L7");
    EXPECT_EQ(page2[2].strText, "Page 2");
}

TEST(PageLayout, NoHeaderStartsAtTheTopMargin) {
    CRecordingDevice dev;
    CPageFormat f = SmallPage();
    f.strHeader.clear();
    f.strFooter.clear();
    // Without a header and footer all 10 lines take text, so L11 starts page 2.
    Print(dev, f, Numbered(11));
    ASSERT_EQ(dev.m_pages.size(), 2u);
    EXPECT_EQ(dev.m_texts[0].y, 0);
    EXPECT_EQ(dev.OnPage(1).size(), 10u);
    EXPECT_EQ(dev.OnPage(2)[0].strText, "L11");
}

TEST(PageLayout, LongLinesWrapAndTabsCountFromThePrintedLine) {
    CRecordingDevice dev;
    CPageFormat f = SmallPage();
    f.area.nRight = 200; // 10 columns
    f.strHeader.clear();
    f.strFooter.clear();
    // The page has 10 columns. A tab after a full line starts the wrapped line at column 0 and
    // moves to 8. After ab, a tab pads to column 8. After abcdefg, one blank reaches column 8 and
    // the second tab stops at column 10, so x wraps. The empty line takes y 50 without writing a
    // text. The CR and the zero byte print nothing.
    Print(dev, f, {"abcdefghij\tk", "ab\tc", "abcdefg\t\tx", "", std::string("\r\0z", 3)});
    std::vector<std::string> texts;
    std::vector<int> ys;
    for (const auto& t : dev.m_texts) {
        texts.push_back(t.strText);
        ys.push_back(t.y);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"abcdefghij", "        k", "ab      c", "abcdefg   ", "x", "z"}));
    // A second tab stops at the last column; the empty line still took a line of height.
    EXPECT_EQ(ys, (std::vector<int>{0, 10, 20, 30, 40, 60}));
}

TEST(PageLayout, EmptyLinesBreakPagesToo) {
    CRecordingDevice dev;
    CPageFormat f = SmallPage();
    std::vector<std::string> lines = Numbered(6);
    lines.push_back("");
    lines.push_back("after");
    // Six lines fill page 1, so the empty line takes y 20 on page 2 and "after" goes to y 30.
    Print(dev, f, lines);
    ASSERT_EQ(dev.m_pages.size(), 2u);
    auto page2 = dev.OnPage(2);
    EXPECT_EQ(page2[1].strText, "after");
    EXPECT_EQ(page2[1].y, 30); // the empty line took the first line of page 2
}

TEST(PageLayout, ALineTallerThanThePageIsPlacedOnePerPage) {
    for (bool bHeader : {false, true}) {
        CRecordingDevice dev;
        CPageFormat f = SmallPage();
        f.nLineHeight = 150; // a huge printer font: not one line fits the printable height
        if (!bHeader) f.strHeader.clear();
        f.strFooter.clear();
        // Each line still gets its own page. With a header, the line sits below the header and its
        // empty line, at y 2 × 150 = 300; without one it sits at 0.
        Print(dev, f, Numbered(3));
        ASSERT_EQ(dev.m_pages, (std::vector<int>{1, 2, 3})) << bHeader;
        for (int nPage = 1; nPage <= 3; ++nPage) {
            auto texts = dev.OnPage(nPage);
            ASSERT_FALSE(texts.empty()) << bHeader;
            EXPECT_EQ(texts.back().strText, "L" + std::to_string(nPage)) << bHeader;
            EXPECT_EQ(texts.back().y, bHeader ? 300 : 0);
        }
    }
}

TEST(PageLayout, PageRangeKeepsTheBreaksAndStopsAfterTheLast) {
    CRecordingDevice all;
    CPageFormat f = SmallPage();
    Print(all, f, Numbered(40));
    // 40 lines at 6 to a page need 7 pages.
    ASSERT_EQ(all.m_pages.size(), 7u);

    CRecordingDevice some;
    f.nFromPage = 3;
    f.nToPage = 4;
    EXPECT_EQ(Print(some, f, Numbered(40)), CPageLayout::Outcome::printed);
    ASSERT_EQ(some.m_pages.size(), 2u);
    auto first = some.OnPage(1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[1].strText, "L13");
    EXPECT_EQ(first.back().strText, "Page 3");
    EXPECT_EQ(some.OnPage(2).back().strText, "Page 4");
    EXPECT_EQ(some.OnPage(2)[1].strText, all.OnPage(4)[1].strText);
    EXPECT_EQ(some.m_nEnded, 2);
}

TEST(PageLayout, FailuresAndCancelStopTheJob) {
    CPageFormat f = SmallPage();
    {
        CRecordingDevice dev;
        dev.m_nFailStart = 2;
        // Page 1 wrote 8 texts: the header, six lines and the footer. Refusing page 2 fails the
        // job, and nothing more is written.
        EXPECT_EQ(Print(dev, f, Numbered(40)), CPageLayout::Outcome::failed);
        EXPECT_EQ(dev.m_pages.size(), 1u);
        EXPECT_EQ(dev.m_texts.size(), 8u); // nothing after the failure
    }
    {
        CRecordingDevice dev;
        dev.m_nFailStart = 1;
        CPageLayout layout(dev, f);
        // Refusing the first page makes Begin return false, and Finish still reports the failure.
        EXPECT_FALSE(layout.Begin());
        EXPECT_EQ(layout.Finish(), CPageLayout::Outcome::failed);
    }
    {
        CRecordingDevice dev;
        dev.m_nFailText = 3;
        EXPECT_EQ(Print(dev, f, Numbered(40)), CPageLayout::Outcome::failed);
        // The header and L1 went out; the third text, L2, was refused, and that ends the job.
        EXPECT_EQ(dev.m_texts.size(), 2u);
    }
    {
        CRecordingDevice dev;
        dev.m_nCancelAfter = 4;
        EXPECT_EQ(Print(dev, f, Numbered(40)), CPageLayout::Outcome::cancelled);
        // Four texts go out on page 1 before the job stops as cancelled.
        EXPECT_EQ(dev.m_texts.size(), 4u);
        EXPECT_EQ(dev.m_pages.size(), 1u);
    }
}

TEST(PageLayout, HighResolutionPagesLayOutBeyondSixteenBits) {
    // A3 at 2,400 dpi with a 12-point font: 400 units a line.
    CPrintArea area = ComputePrintArea({28063, 39685, 297, 420, 0, 0, 0, 0}, {250, 200, 250, 200});
    CPageFormat f = SmallPage();
    f.area = area;
    f.nLineHeight = 400;
    f.nCharWidth = 240;
    CRecordingDevice dev;
    CPageLayout layout(dev, f);
    int nLines = layout.LinesPerPage();
    // The area has top 1889 and bottom 37796. The header and footer, each with its empty line,
    // take 800 at each end, so (37796 − 800 − 1889 − 800) / 400 = 85 lines.
    EXPECT_EQ(nLines, (37796 - 800 - 1889 - 800) / 400);
    EXPECT_EQ(Print(dev, f, Numbered(nLines + 1)), CPageLayout::Outcome::printed);
    ASSERT_EQ(dev.m_pages.size(), 2u);
    auto page1 = dev.OnPage(1);
    // The footer sits one line above the bottom, centred between the area's left and right.
    EXPECT_EQ(page1.back().y, 37796 - 400);
    EXPECT_EQ(page1.back().x, area.nLeft + (area.nRight - area.nLeft) / 2);
    // page1[nLines] is the last text line, because page1[0] is the header. Its y is 1889 + 800 +
    // 84 × 400 = 36289, which is past what 16 bits hold.
    EXPECT_GT(page1[nLines].y, 32767);
}
} // namespace

namespace {

// Records the classes that come with each printed line.
class CClassRecordingDevice : public CRecordingDevice {
public:
    std::vector<std::string> m_classed; // per line: the text, then one digit per character's class
    bool ClassedTextOut(int x, int y, std::string_view text, const std::uint8_t* pClasses) override {
        std::string s(text);
        s += '|';
        for (std::size_t i = 0; i < text.size(); ++i) s += static_cast<char>('0' + pClasses[i]);
        m_classed.push_back(s);
        // Forwarded to TextOut so that the page and text records still fill.
        return TextOut(x, y, text, TextAlign::left);
    }
};

TEST(PageLayout, ClassesFollowTheirCharactersThroughTabsAndWrapping) {
    CClassRecordingDevice dev;
    CPageFormat f = SmallPage(); // 30 columns, tabs of 8
    CPageLayout layout(dev, f);
    ASSERT_TRUE(layout.Begin());
    // Classes are given one per source character. The tab's six blanks take class 2, then cd and
    // 20 x fill the 30 columns, and the last 10 x wrap with their class 3.
    std::string line = "ab\tcd" + std::string(30, 'x');
    std::vector<std::uint8_t> classes(line.size(), 3);
    classes[0] = 1, classes[1] = 1, classes[2] = 2; // the tab's blanks take the tab's class
    layout.PrintLine(line, classes.data());
    layout.PrintLine("plain"); // a line without classes prints as text alone
    layout.PrintLine("z", std::vector<std::uint8_t>{4}.data());
    EXPECT_EQ(layout.Finish(), CPageLayout::Outcome::printed);
    ASSERT_EQ(dev.m_classed.size(), 3u);
    EXPECT_EQ(dev.m_classed[0], "ab      cd" + std::string(20, 'x') + "|112222223" + std::string(21, '3'));
    EXPECT_EQ(dev.m_classed[1], std::string(10, 'x') + "|" + std::string(10, '3'));
    EXPECT_EQ(dev.m_classed[2], "z|4");
    bool bPlain = false;
    // "plain" reached TextOut without passing through ClassedTextOut.
    for (const auto& t : dev.m_texts) bPlain = bPlain || t.strText == "plain";
    EXPECT_TRUE(bPlain);
}

// Records the lines that come as UTF-8, with their classes.
class CUtf8RecordingDevice : public CClassRecordingDevice {
public:
    std::vector<std::string> m_utf8; // per line: the text, then "|" and one digit a byte when classed
    bool Utf8TextOut(int x, int y, std::string_view text, const std::uint8_t* pClasses) override {
        std::string s(text);
        if (pClasses) {
            s += '|';
            for (std::size_t i = 0; i < text.size(); ++i) s += static_cast<char>('0' + pClasses[i]);
        }
        m_utf8.push_back(s);
        return CRecordingDevice::TextOut(x, y, text, TextAlign::left);
    }
};

TEST(PageLayout, Utf8LinesWrapAndTabByCharacters) {
    CUtf8RecordingDevice dev;
    CPageFormat f = SmallPage(); // 30 columns, tabs of 8
    f.bUtf8 = true;
    CPageLayout layout(dev, f);
    ASSERT_TRUE(layout.Begin());
    // These are characters of 2, 3 and 4 bytes.
    const std::string e = "\xC3\xA9", han = "\xE4\xB8\xAD", smile = "\xF0\x9F\x98\x80";
    // 3 characters then a tab to column 8: the tab counts characters, not the 9 bytes before it.
    layout.PrintLine(e + han + smile + "\tx");
    // 31 two-byte characters: 30 on the first printed line, never a character cut in two.
    std::string many;
    for (int i = 0; i < 31; ++i) many += e;
    layout.PrintLine(many);
    // Classes follow whole characters, through the tab's blanks.
    std::string coloured = "a\t" + e;
    std::vector<std::uint8_t> classes{1, 2, 3, 3};
    layout.PrintLine(coloured, classes.data());
    EXPECT_EQ(layout.Finish(), CPageLayout::Outcome::printed);
    ASSERT_EQ(dev.m_utf8.size(), 4u);
    // Three characters reach column 3, so the tab gives 5 blanks. The 31st é goes alone to the
    // next printed line. In the classed line the classes are per byte: é's two bytes keep 3 and 3,
    // and the tab's seven blanks take the tab's 2.
    EXPECT_EQ(dev.m_utf8[0], e + han + smile + "     x");
    EXPECT_EQ(dev.m_utf8[1], many.substr(0, 60));
    EXPECT_EQ(dev.m_utf8[2], e);
    EXPECT_EQ(dev.m_utf8[3], "a       " + e + "|1" + std::string(7, '2') + "33");
    EXPECT_TRUE(dev.m_classed.empty()) << "UTF-8 lines go to the device as UTF-8 only";
    bool bHeader = false;
    for (const auto& t : dev.m_texts) bHeader = bHeader || t.strText == TEXTS.strFileName;
    EXPECT_TRUE(bHeader) << "the header still goes as code-page text";
}

} // namespace
