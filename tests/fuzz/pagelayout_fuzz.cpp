// libFuzzer target for the page layout, held against plain arithmetic: printed line i of the job
// goes on page i / (lines a page holds), at its row of that page, whatever the font's height; no
// page is left without text, and the wrapped pieces give the source lines back.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        print/pagelayout.cpp tests/fuzz/pagelayout_fuzz.cpp -o /tmp/pagelayout_fuzz
// Input: five bytes of format (line height, width, height, header, footer), then the lines, each byte
// a letter or, for 0, the end of a line.
#include "print/pagelayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool b) {
    if (!b) std::abort();
}

class CDevice : public CPageDevice {
public:
    struct CText {
        int nPage, y;
        std::string strText;
    };
    std::vector<CText> m_texts;
    int m_nPages = 0;
    bool m_bIn = false;
    bool StartPage() override {
        Check(!m_bIn);
        m_bIn = true;
        ++m_nPages;
        return true;
    }
    bool EndPage() override {
        Check(m_bIn);
        m_bIn = false;
        return true;
    }
    bool TextOut(int, int y, std::string_view text, TextAlign) override {
        Check(m_bIn);
        m_texts.push_back({m_nPages, y, std::string(text)});
        return true;
    }
    bool Cancelled() override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    CPageFormat f;
    f.nLineHeight = 1 + data[0] * 4;
    f.nCharWidth = 10;
    f.area = {50, 20, 50 + 10 * (1 + data[1] % 40), 20 + data[2] * 3};
    f.strHeader = data[3] & 1 ? "H" : "";
    f.strFooter = data[4] & 1 ? "F" : "";
    std::vector<std::string> lines(1);
    for (std::size_t i = 5; i < size && lines.size() < 2000; ++i) {
        if (data[i] == 0)
            lines.emplace_back();
        else
            lines.back() += static_cast<char>('a' + data[i] % 26);
    }
    CDevice dev;
    CPageLayout layout(dev, f);
    Check(layout.Begin());
    for (const std::string& line : lines)
        layout.PrintLine(line);
    Check(layout.Finish() == CPageLayout::Outcome::printed);

    // The printed lines as plain arithmetic has them: a source line in pieces of a page's width;
    // an empty one takes a line without text.
    const int nColumns = layout.Columns(), nPerPage = layout.LinesPerPage();
    const int yFirst = f.area.nTop + (f.strHeader.empty() ? 0 : 2 * f.nLineHeight);
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        if (line.empty()) rows.emplace_back();
        for (std::size_t p = 0; p < line.size(); p += static_cast<std::size_t>(nColumns))
            rows.push_back(line.substr(p, static_cast<std::size_t>(nColumns)));
    }
    const int nPages = std::max(1, (static_cast<int>(rows.size()) + nPerPage - 1) / nPerPage);
    Check(dev.m_nPages == nPages);
    std::size_t t = 0;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        if (rows[static_cast<std::size_t>(r)].empty()) continue;
        // Header and footer texts are upper case, the lines' lower case.
        while (t < dev.m_texts.size() && (dev.m_texts[t].strText == "H" || dev.m_texts[t].strText == "F"))
            ++t;
        Check(t < dev.m_texts.size());
        const CDevice::CText& text = dev.m_texts[t++];
        Check(text.nPage == r / nPerPage + 1);
        Check(text.y == yFirst + (r % nPerPage) * f.nLineHeight);
        Check(text.strText == rows[static_cast<std::size_t>(r)]);
    }
    return 0;
}
