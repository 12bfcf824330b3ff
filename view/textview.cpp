// The text view and the log view.
#include "view/textview.h"
#include "core/filesystem.h"
#include "core/messages.h"
#include "framework/clipboard.h"
#include "framework/exceptions.h"
#include "resources/resource.h"
#include "ui/dlghelp.h"
#include "ui/fileio.h"
#include "ui/helplookup.h"
#include "ui/helpwin.h"
#include "text/syntaxscheme.h"
#include "text/utf8text.h"
#include "view/textlogic.h"

#include <algorithm>
#include <optional>

namespace {
// A copy larger than this is refused with a message rather than built.
const std::uint64_t CLIPBOARD_LIMIT = 256ull << 20;
} // namespace

// Whatever options the caller passes, the view is made read-only and never a hex view: the hex
// flag is cleared and the read-only flag set before the base constructor sees them.
CTextFileView::CTextFileView(CWinHost& host, unsigned nOptions, std::string strPath)
    : CFileView(host, (nOptions & ~CHILD_HEX_VIEW) | CHILD_READ_ONLY, std::move(strPath)) {}

// Returns the new view only when its window was created and its file opened; otherwise it returns
// nullptr.
CTextFileView* CTextFileView::Open(CWinHost& host, const std::string& strPath, unsigned nOptions) {
    auto* pView = new CTextFileView(host, nOptions, strPath);
    return pView->CreateAndOpen(IDI_DOCUMENT, FILE_VIEW_CLASS, true) ? pView : nullptr;
}

// The window comes first because OpenViewFile sets a timer on m_hWnd. When the open fails, the
// window already made is destroyed. Only a file that opened is added to the recent files, and only
// when bAddRecent asks for it.
bool CTextFileView::CreateAndOpen(int nIconId, const char* pszClass, bool bAddRecent) {
    if (!CreateView(nIconId, pszClass)) return false;
    if (!OpenViewFile()) {
        MDIDestroy();
        return false;
    }
    if (bAddRecent) m_host.AddRecentFile(m_strPath);
    return true;
}

// Never below 1, so the modulo in tab expansion can never divide by zero.
int CTextFileView::TabSize() const { return std::max(m_host.Settings().m_nTabSize, 1); }

CLineFile& CTextFileView::Lines() const { return static_cast<CLineFile&>(*m_pFile); }

// Builds a fresh CLineFile, opens and partly indexes it, sizes the line buffer, detects the
// encoding from the file's start, then hands the file to the view and picks the colouring
// language. With bReload true, an empty file is kept rather than refused. Returns false after
// telling the user; the old file is not touched here.
bool CTextFileView::OpenViewFile(bool bReload) {
    CHostWait wait(m_host);
    bool bRefused = false;
    try {
        auto pFile = std::make_unique<CLineFile>(TabSize());
        // The question's answer is recorded so that an open that fails because the user declined
        // is not reported a second time as a file error.
        pFile->SetControlCharQuestion([this, &bRefused](unsigned char nByte, const std::string& strName) {
            bRefused = m_host.Ask(ASK_YESNO | ASK_ICONQUESTION, IDS_NON_ANSI, nByte, strName.c_str()) != ANSWER_YES;
            return !bRefused;
        });
        // The first screen shows at once; the rest of a large file is indexed a piece at a time
        // while the user looks at it (IndexStep), or at once when something needs the end.
        pFile->SetOpenIndexLimit(VIEW_OPEN_INDEX);
        CFileException error(CFileException::none);
        if (!pFile->Open(m_strPath, &error)) {
            // A refusal has already spoken to the user, so only other failures are reported, with
            // the cause that Open filled in.
            if (!bRefused) m_host.ReportFileError(m_strPath, error.m_cause, MB_ICONEXCLAMATION);
            return false;
        }
        // A first open of an empty file is refused with a message. A reload keeps it, so a
        // followed log that was cut to nothing stays open.
        if (pFile->m_nFileLength == 0 && !bReload) {
            m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_FE_EMPTY_FILE, m_strPath.c_str());
            return false;
        }
        // The line buffer's limit is the longest line indexed so far, capped at LINE_DISPLAY_LIMIT
        // - 1, plus one. For example, a longest line of 80 bytes gives 81. m_line gets one byte
        // more than that limit.
        std::int32_t nLimit = std::min(pFile->m_nMaxRecordLength, LINE_DISPLAY_LIMIT - 1) + 1;
        m_line.assign(static_cast<std::size_t>(nLimit) + 1, '\0');
        // -1 marks the line cache empty, so LoadLine reads again through the new file.
        m_nCachedLine = -1;
        // CheckGrowth compares the file's length against this value to tell whether anything was
        // appended.
        m_nFollowLength = pFile->m_nFileLength;
        // The encoding is told from the file's start, as the editor tells it from the whole file: a
        // view may show a file far too large to read first. Pure ASCII shows the same either way.
        std::string start(static_cast<std::size_t>(std::min<std::uint64_t>(pFile->m_nFileLength, VIEW_DETECT_BYTES)), '\0');
        // The sample is cut to what ReadAt returned, so detection never sees unread zero bytes.
        start.resize(pFile->ReadAt(0, start.data(), start.size()));
        // ANSI is the fallback, and the last argument is true when the sample stops short of the
        // file's end.
        m_bUtf8 = IsUtf8Encoding(DetectEncoding(start, ENCODING_ANSI, pFile->m_nFileLength > start.size()));
        // Completeness is read here because pFile is moved into the view on the next lines.
        bool bComplete = pFile->IsIndexComplete();
        m_bIndexStopped = false;
        AttachFile(std::move(pFile), nLimit);
        m_syntax.SetLanguage(ColourLanguage());
        // Only an incomplete index needs the timer; each tick runs IndexStep with VIEW_INDEX_STEP
        // bytes.
        if (!bComplete) ::SetTimer(m_hWnd, VIEW_TIMER_INDEX, 1, nullptr);
        return true;
    } catch (const std::bad_alloc&) {
        m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_OUT_OF_MEMORY);
        return false;
    } catch (const CFileException& e) {
        m_host.ReportFileError(m_strPath, e.m_cause, MB_ICONEXCLAMATION);
        return false;
    }
}

void CTextFileView::IndexStep(std::uint64_t nBytes) {
    // The control-character question's box runs the message loop, and with it the index timer.
    if (!m_pFile || Lines().IsIndexComplete() || m_bIndexing) return;
    CLineFile& lines = Lines();
    bool bGoOn = true;
    try {
        // The flag is set around IndexMore so that a tick arriving while its question box runs
        // returns at once instead of indexing the same file from inside itself.
        m_bIndexing = true;
        bool bAccepted = lines.IndexMore(nBytes);
        m_bIndexing = false;
        if (!bAccepted) {
            // "Open it anyway?" answered No for a control character found past the first screen:
            // the view closes, as declining does at open.
            ::KillTimer(m_hWnd, VIEW_TIMER_INDEX);
            // Once the file is dropped, later ticks and CompleteIndex return at their m_pFile
            // check; the window closes when WM_CLOSE is handled.
            m_pFile.reset();
            PostMessage(WM_CLOSE);
            return;
        }
    } catch (const CFileException& e) {
        m_bIndexing = false;
        ::KillTimer(m_hWnd, VIEW_TIMER_INDEX);
        // The timer is stopped before the failure is reported, so the failing read is not tried
        // again on the next tick.
        ReadFailed(e);
        return;
    } catch (const std::bad_alloc&) {
        // Indexing stops, but what was indexed before the failure stays, and the code below still
        // widens the buffer and scroll range for it.
        m_bIndexing = false;
        bGoOn = false;
        m_host.MemoryAlert();
    }
    // Lines indexed in this step may be longer than any before. The column limit and the line
    // buffer only ever grow, and the cache is dropped because m_line was replaced.
    std::int32_t nLimit = std::min(lines.m_nMaxRecordLength, LINE_DISPLAY_LIMIT - 1) + 1;
    if (nLimit > m_view.m_nColumnLimit) {
        m_view.m_nColumnLimit = nLimit;
        m_line.assign(static_cast<std::size_t>(nLimit) + 1, '\0');
        m_nCachedLine = -1;
    }
    m_nFollowLength = lines.m_nFileLength;
    UpdateScrollBars();
    if (!bGoOn || lines.IsIndexComplete()) {
        // Complete, or stopped for lack of memory: what is indexed stays.
        ::KillTimer(m_hWnd, VIEW_TIMER_INDEX);
        // This is true only when indexing ended for lack of memory. CompleteIndex and ShowFileInfo
        // both read it.
        m_bIndexStopped = !lines.IsIndexComplete();
        ShowFileInfo();
    }
}

// Indexes the rest of the file under the wait cursor, in steps of 16 times VIEW_INDEX_STEP. The
// loop ends when the index completes, when a memory failure sets m_bIndexStopped, or when a
// declined question or a read failure drops m_pFile. It also ends when an IndexStep is already
// running further up the stack; the index then stays incomplete.
void CTextFileView::CompleteIndex() {
    if (!m_pFile || Lines().IsIndexComplete() || m_bIndexStopped) return;
    CHostWait wait(m_host);
    while (m_pFile && !Lines().IsIndexComplete() && !m_bIndexStopped && !m_bIndexing) IndexStep(VIEW_INDEX_STEP * 16);
}

namespace {
// The view's lines as the lexers read them.
class CRecordSource : public CSyntaxSource {
public:
    // The limit is at least 1 byte. Lines longer than it are lexed only up to the limit, as the
    // view shows them.
    CRecordSource(CRecordFile& file, std::int32_t nLimit) : m_file(file), m_nLimit(std::max(nLimit, 1)) {}
    std::size_t LineCount() const override { return static_cast<std::size_t>(m_file.m_nRecordCount); }
    // A line that cannot be sought to reads as empty, and so does a negative read count.
    std::string_view Line(std::size_t nLine, std::string& buf) const override {
        buf.resize(static_cast<std::size_t>(m_nLimit));
        auto n = static_cast<std::int64_t>(nLine);
        if (m_file.SeekRecord(n) != n) return {};
        std::int32_t nRead = m_file.ReadRecord(buf.data(), m_nLimit);
        return std::string_view(buf.data(), static_cast<std::size_t>(std::max(nRead, 0)));
    }

private:
    CRecordFile& m_file;
    std::int32_t m_nLimit;
};
} // namespace

// The language is chosen from the file's path by the syntax settings.
ELanguage CTextFileView::ColourLanguage() const { return LanguageForFile(m_host.Settings().m_syntax, m_strPath); }

// A log view colours with the log lexer whenever colouring is enabled, whatever the file's name.
ELanguage CLogFileView::ColourLanguage() const { return m_host.Settings().m_syntax.bEnabled ? LANG_LOG : LANG_NONE; }

// Fills one colour for each screen cell of the line, up to nCells cells. Returns false when there
// is no language or the line is outside the file. The lexer state at the line's start comes from
// StateAt, reading earlier lines through a CRecordSource at the view's column limit; the line
// itself is then classed byte by byte into m_classes.
bool CTextFileView::RowColours(std::int64_t nLine, std::int32_t nCells, std::vector<COLORREF>& cells) {
    if (m_syntax.Language() == LANG_NONE || !m_pFile || nLine < 0 || nLine >= m_pFile->m_nRecordCount) return false;
    CLexState st = m_syntax.StateAt(CRecordSource(*m_pFile, m_view.m_nColumnLimit), static_cast<std::size_t>(nLine));
    std::string_view text = LoadLine(nLine);
    m_classes.resize(text.size());
    LexLine(m_syntax.Language(), st, text, m_classes.data());
    const CSyntaxSettings& s = m_host.Settings().m_syntax;
    // SYNTAX_SCHEME_COLOUR in the map means the view's own text colour is used for that class.
    COLORREF crBack = ::GetSysColor(COLOR_WINDOW), map[SYN_CLASSES];
    for (int c = 0; c < SYN_CLASSES; ++c) {
        std::uint32_t rgb = SyntaxColour(s, static_cast<ESyntaxClass>(c), crBack);
        map[c] = rgb == SYNTAX_SCHEME_COLOUR ? m_crText : rgb;
    }
    // Cells as the row's text expands them: a tab fills to the next stop in its byte's colour.
    cells.clear();
    std::size_t nMax = static_cast<std::size_t>(std::max(nCells, 0)), nTab = static_cast<std::size_t>(std::max(TabSize(), 1));
    // In UTF-8 a character takes one cell, coloured by the class of its first byte. A tab fills up
    // to the next multiple of nTab. For example, with nTab 4 and one cell already filled, a tab
    // pushes cells 2, 3 and 4.
    for (std::size_t i = 0; i < text.size() && cells.size() < nMax; i = m_bUtf8 ? Utf8Next(text, i) : i + 1) {
        COLORREF cr = map[m_classes[i]];
        if (text[i] != '\t') {
            cells.push_back(cr);
            continue;
        }
        do
            cells.push_back(cr);
        while (cells.size() % nTab != 0 && cells.size() < nMax);
    }
    return true;
}

// A one-line cache in m_line. The returned view stays valid until another line is loaded or m_line
// is reassigned. Lines are cut at m_view.m_nColumnLimit bytes. A line that cannot be sought or
// read comes back empty and leaves the cache empty, so the next call tries again.
std::string_view CTextFileView::LoadLine(std::int64_t nLine) {
    if (nLine == m_nCachedLine) return m_cached;
    // The cache is cleared before reading, so a read that throws leaves no stale line marked as
    // cached.
    m_nCachedLine = -1;
    m_cached = {};
    if (!m_pFile || nLine < 0 || m_pFile->SeekRecord(nLine) != nLine) return {};
    try {
        std::int32_t n = m_pFile->ReadRecord(m_line.data(), m_view.m_nColumnLimit);
        m_cached = std::string_view(m_line.data(), static_cast<std::size_t>(std::max(n, 0)));
        m_nCachedLine = nLine;
    } catch (const CFileException&) {
        return {};
    }
    return m_cached;
}

// Returns the row with tabs expanded by ReadExpandedRecord into a buffer of nCells + 1 bytes, cut
// to the count it returns; a negative count gives an empty row.
std::string CTextFileView::RowText(std::int64_t nLine, std::int32_t nCells) {
    std::string text;
    if (!m_pFile || nLine >= m_pFile->m_nRecordCount || m_pFile->SeekRecord(nLine) != nLine) return text;
    text.resize(static_cast<std::size_t>(nCells) + 1);
    std::int32_t n = m_pFile->ReadExpandedRecord(text.data(), nCells + 1);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return text;
}

// In an ANSI view this returns false and leaves wide and cellStarts untouched.
bool CTextFileView::WideRowText(std::int64_t nLine, std::int32_t nCells, std::u16string& wide,
                                std::vector<std::size_t>& cellStarts) {
    if (!m_bUtf8) return false;
    wide = Utf16Cells(LoadLine(nLine), nCells, TabSize(), cellStarts);
    return true;
}

// The :: reaches the free function from textlogic, which this member of the same name hides.
std::int32_t CTextFileView::StepChar(std::int64_t nLine, std::int32_t nChar, int nDir) {
    return ::StepChar(LoadLine(nLine), nChar, nDir, m_bUtf8);
}

// The width is counted over the cached bytes, so it is cut at the column limit as the line is.
std::int32_t CTextFileView::DisplayWidth(std::int64_t nLine) {
    std::string_view line = LoadLine(nLine);
    return DisplayColumn(line, static_cast<std::int32_t>(line.size()), TabSize(), m_bUtf8);
}

// A position on or after the end line is put at byte and cell 0. Otherwise the byte is clamped
// into the line and, in UTF-8, moved to Utf8CharStart, so the caret's byte and cell agree.
void CTextFileView::CharToDisp(CViewPos& pos) {
    if (pos.m_nLine >= RecordCount()) {
        pos.m_nChar = pos.m_nDisp = 0;
        return;
    }
    std::string_view line = LoadLine(pos.m_nLine);
    pos.m_nChar = std::clamp<std::int32_t>(pos.m_nChar, 0, static_cast<std::int32_t>(line.size()));
    if (m_bUtf8) pos.m_nChar = static_cast<std::int32_t>(Utf8CharStart(line, static_cast<std::size_t>(pos.m_nChar)));
    pos.m_nDisp = DisplayColumn(line, pos.m_nChar, TabSize(), m_bUtf8);
}

// Cell 0 or less, and lines at or after the end, give 0 and 0. Otherwise both fields are reset to
// where the target lands. For example, with nTab 4 and the line "\tx", target cell 2 passes the
// tab and gives byte 1 at cell 4.
void CTextFileView::DispToChar(CViewPos& pos) {
    if (pos.m_nDisp <= 0 || pos.m_nLine >= RecordCount()) {
        pos.m_nChar = pos.m_nDisp = 0;
        return;
    }
    DisplayToChar(LoadLine(pos.m_nLine), pos.m_nDisp, TabSize(), pos.m_nChar, pos.m_nDisp, m_bUtf8);
}

// A line beyond what is indexed needs the rest of the index first, or the clamp would stop at the
// indexed end. The line may equal RecordCount, and the column is clamped to that line's width in
// cells.
void CTextFileView::GotoPosition(std::int64_t nLine, std::int32_t nColumn) {
    if (nLine >= RecordCount()) CompleteIndex();
    nLine = std::clamp<std::int64_t>(nLine, 0, RecordCount());
    nColumn = std::clamp(nColumn, 0, DisplayWidth(nLine));
    CFileView::GotoPosition(nLine, nColumn);
}

// The status text holds the title, the file's byte length and its line count.
void CTextFileView::ShowFileInfo() {
    // The line count comes once the index is complete (or stopped where the user said so).
    if (!m_pFile || (!Lines().IsIndexComplete() && !m_bIndexStopped)) return;
    std::string text = m_host.Format(IDS_FILE_STATISTICS, GetTitle().c_str(),
                                     static_cast<long long>(m_pFile->m_nFileLength),
                                     static_cast<long long>(m_pFile->m_nRecordCount));
    m_host.StatusText(text, 5);
}

// Acts only when SelectionKind returns 1. The text is taken from the start line between the two
// byte offsets, each limited to that line's length. Returns true only when the find text changed,
// and then marks it to be compiled again.
bool CTextFileView::SelectionToFindText(CSearchState& state) {
    if (m_view.SelectionKind() != 1) return false;
    CViewPos start, end;
    OrderedSelection(start, end);
    std::string_view line = LoadLine(start.m_nLine);
    auto nFrom = static_cast<std::size_t>(std::min<std::int32_t>(start.m_nChar, static_cast<std::int32_t>(line.size())));
    auto nTo = static_cast<std::size_t>(std::min<std::int32_t>(end.m_nChar, static_cast<std::int32_t>(line.size())));
    std::string_view selected = line.substr(nFrom, nTo - nFrom);
    std::string picked;
    // picked owns the converted bytes, so selected may point into it for the rest of the method.
    if (m_bUtf8) selected = picked = AnsiFromUtf8(selected); // the find text is the dialogs', in the code page
    if (state.m_strFind == selected) return false;
    try {
        state.m_strFind.assign(selected);
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
        return false;
    }
    state.m_bNeedsCompile = true;
    return true;
}

// In a UTF-8 view, a CUtf8SearchTexts made from the state lives for the whole search. Folding
// applies only when the search ignores case.
bool CTextFileView::SearchFor(CSearchState& state, bool bInteractive, std::int32_t, std::int32_t) {
    std::optional<CUtf8SearchTexts> utf8;
    bool bFoldUtf8 = m_bUtf8 && !state.m_bMatchCase;
    if (m_bUtf8) utf8.emplace(state, bFoldUtf8);
    if (!m_pFile || !CompileSearchState(state, m_host)) return false;
    // SearchLines walks m_nRecordCount lines, so the index is completed first. Completing can drop
    // m_pFile through a declined question or a read failure, hence the second check.
    CompleteIndex();
    if (!m_pFile) return false;
    CHostWait wait(m_host);
    CViewPos start, end;
    OrderedSelection(start, end);
    CViewMatch match;
    try {
        match = SearchLines(
            state, *m_pFile, start, end, bInteractive, m_view.m_nColumnLimit,
            [&](unsigned nId) {
                return m_host.Ask(ASK_OKCANCEL | ASK_ICONQUESTION, nId, state.m_strFind.c_str()) == ANSWER_OK;
            },
            bFoldUtf8);
    } catch (const CFileException&) {
        Alert(MB_ICONHAND);
        return false;
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
        return false;
    }
    m_nCachedLine = -1; // the search read other lines through the same file
    // Only when SearchOutcome accepts the outcome is the match selected, from its start byte to
    // its end byte on its line.
    if (!SearchOutcome(match.nOutcome, state, bInteractive)) return false;
    Select(CViewPos{match.nLine, static_cast<std::int32_t>(match.nStart), 0},
           CViewPos{match.nLine, static_cast<std::int32_t>(match.nEnd), 0});
    return true;
}

// Both copy commands share OnCopy, which tells them apart by nID. The help entry covers the range
// from ID_HELP_SDK to ID_HELP_ENVIRONMENT. Commands not in the table go on to the base view.
bool CTextFileView::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using E = CCommandEntry<CTextFileView>;
    static const E commands[] = {
        {ID_EDIT_COPY, ID_EDIT_COPY, &CTextFileView::OnCopy, &CTextFileView::OnUpdateCopy},
        {ID_EDIT_COPY_APPEND, ID_EDIT_COPY_APPEND, &CTextFileView::OnCopy, &CTextFileView::OnUpdateCopy},
        {ID_SEARCH_GOTO_LINE, ID_SEARCH_GOTO_LINE, &CTextFileView::OnGotoLine, nullptr},
        {ID_HELP_AT_CARET, ID_HELP_AT_CARET, &CTextFileView::OnHelpAtCaret, nullptr},
        {ID_HELP_SDK, ID_HELP_ENVIRONMENT, &CTextFileView::OnHelpAtCaret, nullptr},
        {ID_OPT_FOLLOW, ID_OPT_FOLLOW, &CTextFileView::OnFollow, &CTextFileView::OnUpdateFollow},
        {ID_HELP_FILE_STATS, ID_HELP_FILE_STATS, &CTextFileView::OnFileStatistics, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI) || CFileView::OnCmdMsg(nID, pUI);
}

void CTextFileView::OnUpdateCopy(CCmdUI* pUI) { pUI->Enable(m_view.HasSelection()); }

void CTextFileView::OnCopy(UINT nID) {
    if (!m_view.HasSelection() || !m_pFile) {
        Alert(MB_OK);
        return;
    }
    // The clipboard stays open for the whole copy; if it cannot be opened, only a beep is given.
    CClipboard clip(m_hWnd);
    if (!clip) {
        Alert(MB_OK);
        return;
    }
    CViewPos start, end;
    OrderedSelection(start, end);
    try {
        // A UTF-8 view's characters go on the clipboard as Unicode, and Copy Append joins in Unicode so
        // neither the clipboard's characters nor the view's are squeezed into the code page.
        bool bAppend = nID == ID_EDIT_COPY_APPEND;
        std::u16string old = bAppend ? OpenClipboardUnicode() : std::u16string();
        std::string text;
        // When appending, the length already on the clipboard is taken off CLIPBOARD_LIMIT (256 <<
        // 20 bytes). Unicode is written in a UTF-8 view and for every append; ANSI text is
        // converted only when appended.
        if (!SelectionText(*m_pFile, start, end, {}, CLIPBOARD_LIMIT - std::min<std::uint64_t>(old.size(), CLIPBOARD_LIMIT),
                           text))
            m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_VIEW_COPY_TOO_LARGE);
        else if (!(m_bUtf8 || bAppend ? SetOpenClipboardUnicode(old + (m_bUtf8 ? Utf16FromUtf8(text) : UnicodeFromAnsi(text)))
                                      : SetOpenClipboardText(text)))
            m_host.MemoryAlert();
    } catch (const CFileException&) {
        Alert(MB_ICONHAND);
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
    // The copy read lines through the same file, so the cache is dropped here as it is after a
    // search.
    m_nCachedLine = -1;
}

void CTextFileView::OnGotoLine(UINT) {
    // The dialog works in 1-based line numbers, starting from the previous position's line; the
    // answer is turned back to 0-based, at column 0.
    CGotoLineDialog dlg(m_hWnd, m_view.m_previous.m_nLine + 1);
    if (dlg.DoModal() == IDOK) GotoPosition(dlg.m_lLine - 1, 0);
}

void CTextFileView::OnHelpAtCaret(UINT nID) {
    std::string_view line = LoadLine(m_view.m_caret.m_nLine);
    std::int32_t nChar = m_view.m_caret.m_nChar;
    // Context help uses the view's directory; the other ids in the range choose HELP_SOURCE_SDK
    // for ID_HELP_SDK and HELP_SOURCE_ENV for the rest.
    if (nID == ID_HELP_AT_CARET)
        ContextHelpOnLine(m_host, m_strDirectory, line, nChar);
    else
        HelpOnCaretWord(m_host, nID == ID_HELP_SDK ? HELP_SOURCE_SDK : HELP_SOURCE_ENV, line, nChar);
}

void CTextFileView::OnFileStatistics(UINT) {
    CompleteIndex(); // the line count is the whole file's, under the wait cursor
    ShowFileInfo();
}

void CTextFileView::OnUpdateFollow(CCmdUI* pUI) { pUI->SetCheck(m_bFollow); }

void CTextFileView::OnFollow(UINT) { SetFollow(!m_bFollow); }

// Starting to follow sets the timer, checks for growth at once and posts UM_FILEEND, whose handler
// completes the index before the base view moves to the end.
void CTextFileView::SetFollow(bool bFollow) {
    m_bFollow = bFollow;
    if (bFollow) {
        ::SetTimer(m_hWnd, VIEW_TIMER_FOLLOW, VIEW_FOLLOW_INTERVAL, nullptr);
        CheckGrowth();
        PostMessage(UM_FILEEND);
    } else {
        ::KillTimer(m_hWnd, VIEW_TIMER_FOLLOW);
    }
}

void CTextFileView::CheckGrowth() {
    CompleteIndex();
    if (!m_pFile || m_bIndexStopped) return;
    CLineFile& lines = Lines();
    bool bAtEnd = m_view.m_caret.m_nLine >= RecordCount() - 1;
    std::int64_t nBefore = RecordCount();
    bool bKept;
    try {
        bKept = lines.Extend();
    } catch (const CFileException& e) {
        ReadFailed(e);
        return;
    }
    m_nCachedLine = -1;
    if (!bKept) {
        // The file shrank or was rewritten: read it again from the start, at the end when following.
        // A log cut to nothing stays followed, empty until it grows again.
        m_pFile.reset();
        // The reload accepts an empty file; a failed reload closes the view.
        if (!OpenViewFile(true)) {
            PostMessage(WM_CLOSE);
            return;
        }
        if (m_bFollow) SendMessage(UM_FILEEND);
        return;
    }
    // Neither the line count nor the length changed, so nothing is repainted.
    if (RecordCount() == nBefore && lines.m_nFileLength == m_nFollowLength) return;
    m_nFollowLength = lines.m_nFileLength;
    // The last line may have grown: the lexer states from there on are lexed again.
    m_syntax.Invalidate(static_cast<std::size_t>(std::max<std::int64_t>(nBefore - 1, 0)));
    // The cache was dropped above, so m_line may be replaced here without leaving a dangling
    // cached view.
    m_view.m_nColumnLimit = std::max(m_view.m_nColumnLimit, std::min(lines.m_nMaxRecordLength, LINE_DISPLAY_LIMIT - 1) + 1);
    if (static_cast<std::size_t>(m_view.m_nColumnLimit) + 1 > m_line.size()) m_line.assign(static_cast<std::size_t>(m_view.m_nColumnLimit) + 1, '\0');
    if (m_bFollow && bAtEnd) {
        // Keep the last line in sight, as tail -f does.
        m_view.m_caret = m_view.m_anchor = CViewPos{RecordCount(), 0, 0};
        m_view.BringCaretLineIntoView(false);
    }
    m_view.m_bRepaint = true;
    ApplyView();
    PlaceCaret();
}

// The caret's byte comes from SmartHomeColumn. For example, on "    x", a caret at byte 9 goes to
// 4, and a caret at 4 goes to 0. The view scrolls back to its first column if it was scrolled.
void CTextFileView::SmartHome() {
    std::string_view line = LoadLine(m_view.m_caret.m_nLine);
    m_view.m_caret.m_nChar = SmartHomeColumn(line, m_view.m_caret.m_nChar);
    CharToDisp(m_view.m_caret);
    if (m_view.m_nLeftColumn != 0) m_view.HScroll(ViewScroll::top);
    m_view.KeepCaretColumnInView();
    ApplyView();
    PlaceCaret();
}

// A double click left of the text area selects the whole line, up to the start of the next line;
// on the empty line after the last, it gives an empty selection at the caret. Otherwise the word
// around the caret is selected.
void CTextFileView::SelectWordOrLine(int x) {
    std::int64_t nLine = m_view.m_caret.m_nLine;
    if (x < m_view.m_nTextLeft) {
        if (nLine >= RecordCount())
            Select(m_view.m_caret, m_view.m_caret);
        else
            Select(CViewPos{nLine, 0, 0}, CViewPos{nLine + 1, 0, 0});
        return;
    }
    std::string_view line = LoadLine(nLine);
    CByteSpan span = WordSelection(line, m_view.m_caret.m_nChar);
    auto nChar = static_cast<std::size_t>(m_view.m_caret.m_nChar);
    if (m_bUtf8 && nChar < line.size()) // whole characters, letters beyond ASCII in words as in edit windows
        span = {static_cast<std::int32_t>(Utf8WordStart(line, nChar)), static_cast<std::int32_t>(Utf8WordEnd(line, nChar))};
    Select(CViewPos{nLine, span.nStart, 0}, CViewPos{nLine, span.nEnd, 0});
}

// Messages handled here return 0. UM_FILEEND, a scroll to the bottom or to the thumb, and a tab
// change do their own work first and then go on to the base view, which then sees the whole file's
// line count.
LRESULT CTextFileView::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case UM_COLOURSCHANGED:
        m_syntax.SetLanguage(ColourLanguage());
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDBLCLK:
        SelectWordOrLine(static_cast<short>(LOWORD(lParam)));
        return 0;
    case UM_LINESTART:
        SmartHome();
        return 0;
    case WM_TIMER:
        if (wParam == VIEW_TIMER_FOLLOW) {
            CheckGrowth();
            return 0;
        }
        if (wParam == VIEW_TIMER_INDEX) {
            IndexStep(VIEW_INDEX_STEP);
            return 0;
        }
        break;
    case UM_FILEEND:
        CompleteIndex();
        break;
    case WM_VSCROLL:
        if (LOWORD(wParam) == SB_BOTTOM || LOWORD(wParam) == SB_THUMBPOSITION) CompleteIndex();
        break;
    case UM_TABSCHANGED:
        m_nCachedLine = -1;
        break;
    }
    return CFileView::WindowProc(nMsg, wParam, lParam);
}

// ---- the log view ----

CLogFileView::CLogFileView(CWinHost& host, unsigned nOptions, std::string strPath)
    : CTextFileView(host, nOptions, std::move(strPath)), m_nav(*this, *this, true) {}

// Unlike a text view, a log view uses the log view class and is not added to the recent files.
CLogFileView* CLogFileView::Open(CWinHost& host, const std::string& strPath, unsigned nOptions) {
    auto* pView = new CLogFileView(host, nOptions, strPath);
    pView->m_nFlags &= ~CHILD_FILE_WINDOW; // a results file does not outlive its view: no session entry
    pView->m_strDirectory = host.CurrentDirectory(); // the names in it are relative to where it was made
    // The icon of the results windows, which a log view is one of.
    return pView->CreateAndOpen(IDI_ORBELD, LOG_VIEW_CLASS, false) ? pView : nullptr;
}

// A log view owns its file: it is deleted from disk when the view goes, provided the path is not
// empty.
CLogFileView::~CLogFileView() {
    m_pFile.reset(); // closed before it is deleted
    if (!m_strPath.empty()) qx::DeleteFile(m_host, m_strPath);
}

// A title set through SetLogTitle takes the place of the file's title.
std::string CLogFileView::GetTitle() const { return m_strTitle.empty() ? CTextFileView::GetTitle() : m_strTitle; }

void CLogFileView::SetLogTitle(const std::string& strTitle) {
    m_strTitle = strTitle;
    SetTitle(strTitle);
}

// The navigation helper sees each command before the text view does.
bool CLogFileView::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    return m_nav.OnCmdMsg(nID, pUI) || CTextFileView::OnCmdMsg(nID, pUI);
}

// A copy is returned because the view from LoadLine is replaced by the next line loaded.
std::string CLogFileView::CaretLineText() { return std::string(LoadLine(m_view.m_caret.m_nLine)); }

// Selects from the start of the selection's first line to nChars bytes into the caret's line.
void CLogFileView::SelectReference(std::size_t nChars) {
    CViewPos start, end;
    OrderedSelection(start, end);
    Select(CViewPos{start.m_nLine, 0, 0}, CViewPos{m_view.m_caret.m_nLine, static_cast<std::int32_t>(nChars), 0});
}

// The base view's own right-button handling is what moves the caret to the point.
void CLogFileView::CaretToPoint(LPARAM lParam) {
    CFileView::WindowProc(WM_RBUTTONDOWN, MK_RBUTTON, lParam); // activates and moves the caret there
}

// The navigation helper sees each message first; Enter is handed to it, to be acted on later,
// rather than passed to the text view.
LRESULT CLogFileView::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (m_nav.OnMessage(nMsg, wParam, lParam, lResult)) return lResult;
    if (nMsg == WM_KEYDOWN && wParam == VK_RETURN) {
        m_nav.GoLater(); // Enter goes where a double-click goes
        return 0;
    }
    return CTextFileView::WindowProc(nMsg, wParam, lParam);
}
