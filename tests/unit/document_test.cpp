// The opening rules and the questions asked while reading a file, over a fake host and window list.
#include "tests/unit/fake_host.h"
#include "ui/document.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The title is the full path the document was made with, and the flags are exactly the options it
// was created with; m_bRefusesToClose makes CFakeDocuments::Close fail for it.
class CFakeDocument : public CDocument {
public:
    CFakeDocument(std::string strPath, unsigned nFlags) : m_strPath(std::move(strPath)), m_nFlags(nFlags) {}
    std::string GetTitle() const override { return m_strPath; }
    unsigned DocumentFlags() const override { return m_nFlags; }
    std::string m_strPath;
    unsigned m_nFlags;
    bool m_bRefusesToClose = false;
};

// Records each action as one string in m_log, so a test compares the exact order of activations,
// closes, creations and moves the code under test made.
class CFakeDocuments : public CDocumentList {
public:
    std::vector<std::unique_ptr<CFakeDocument>> m_docs; // topmost first
    std::vector<std::string> m_log;                     // what was done, in order

    CFakeDocument& Add(const std::string& strPath, unsigned nFlags) {
        m_docs.push_back(std::make_unique<CFakeDocument>(strPath, nFlags));
        return *m_docs.back();
    }
    std::vector<CDocument*> Documents() override {
        std::vector<CDocument*> v;
        for (auto& d : m_docs) v.push_back(d.get());
        return v;
    }
    void Activate(CDocument& doc) override { m_log.push_back("activate " + doc.GetTitle()); }
    bool Close(CDocument& doc) override {
        // Valid only because every document in this list is made by Add.
        auto& fake = static_cast<CFakeDocument&>(doc);
        if (fake.m_bRefusesToClose) {
            m_log.push_back("refused " + doc.GetTitle());
            return false;
        }
        m_log.push_back("close " + doc.GetTitle());
        // Erasing the unique_ptr destroys the document, so a reference taken from Add no longer
        // refers to it after a successful close.
        std::erase_if(m_docs, [&](auto& d) { return d.get() == &fake; });
        return true;
    }
    CDocument* Create(const std::string& strPath, unsigned nOptions) override {
        // Only the read-only, hex and log bits are logged, while the stored document keeps every
        // option bit as its flags, which the request table checks separately.
        m_log.push_back("create " + strPath + " " + std::to_string(nOptions & (CHILD_READ_ONLY | CHILD_HEX_VIEW | CHILD_LOG_VIEW)));
        return &Add(strPath, nOptions);
    }
    void GotoPosition(CDocument& doc, std::int64_t llLine, int nColumn) override {
        m_log.push_back("goto " + doc.GetTitle() + " " + std::to_string(llLine) + "," + std::to_string(nColumn));
    }
};

using Log = std::vector<std::string>;

// A reference as a results line or the command line gives it.
COpenRequest Reference(std::int64_t lLine, int nColumn, bool bAddress, const std::string& strFile) {
    COpenRequest req;
    req.m_lLine = lLine;
    req.m_nColumn = nColumn;
    req.m_bAddress = bAddress;
    req.m_strFile = strFile;
    return req;
}

class OpenRules : public ::testing::Test {
protected:
    CFakeHost host;
    CFakeDocuments docs;
    // Every test here starts with c:\work\a.c on the fake disk; short names such as "a.c" resolve
    // under c:\work, as the logged paths show.
    void SetUp() override { host.m_disk.m_contents["c:\\work\\a.c"] = "x\r\n"; }
};

TEST_F(OpenRules, AWindowInTheWantedModeIsReused) {
    docs.Add("c:\\work\\a.c", CHILD_READ_ONLY);
    // A read-only window serves a read-only request, and a hex window a hex request.
    EXPECT_NE(OpenFileWindow(host, docs, "a.c", CHILD_READ_ONLY), nullptr);
    EXPECT_EQ(docs.m_log, (Log{"activate c:\\work\\a.c"}));
    EXPECT_TRUE(host.m_asked.empty());
}

TEST_F(OpenRules, AnotherModeReopensTheFileUnlessTheWindowRefusesToClose) {
    CFakeDocument& ro = docs.Add("c:\\work\\a.c", CHILD_READ_ONLY);
    // "A.C" still matches the window on c:\work\a.c, so names are compared without case; the old
    // window is closed before the new one is created.
    ASSERT_NE(OpenFileWindow(host, docs, "A.C", 0), nullptr); // read-write over read-only
    EXPECT_EQ(docs.m_log, (Log{"close c:\\work\\a.c", "create c:\\work\\a.c 0"}));
    (void)ro;

    docs.m_log.clear();
    // The front document is now the read-write window just created; its refusal stops the open, so
    // nothing is created and null is returned.
    docs.m_docs.front()->m_bRefusesToClose = true; // the edit window's user says Cancel to saving
    EXPECT_EQ(OpenFileWindow(host, docs, "a.c", CHILD_HEX_VIEW | CHILD_READ_ONLY), nullptr);
    EXPECT_EQ(docs.m_log, (Log{"refused c:\\work\\a.c"}));
}

TEST_F(OpenRules, AMissingFileIsOfferedForCreationButNeverForReading) {
    // Each question takes the next queued answer; NO leaves the disk unchanged and returns null.
    host.m_answers = {ANSWER_NO};
    EXPECT_EQ(OpenFileWindow(host, docs, "new.c", 0), nullptr);
    EXPECT_EQ(host.m_asked, (Log{"create new.c?"})); // the name as the user gave it
    EXPECT_FALSE(host.m_disk.m_contents.count("c:\\work\\new.c"));

    host.m_answers = {ANSWER_YES};
    EXPECT_NE(OpenFileWindow(host, docs, "new.c", 0), nullptr);
    EXPECT_TRUE(host.m_disk.m_contents.count("c:\\work\\new.c"));
    EXPECT_EQ(docs.m_log.back(), "create c:\\work\\new.c 0");

    host.m_asked.clear();
    // A read-only request for a missing file only reports the error and never offers creation.
    EXPECT_EQ(OpenFileWindow(host, docs, "gone.c", CHILD_READ_ONLY), nullptr);
    EXPECT_EQ(host.m_asked, (Log{"error gone.c: not found"}));

    host.m_asked.clear();
    // After YES, a failing create reports the error and the open returns null.
    host.m_disk.m_bCreateFails = true;
    host.m_answers = {ANSWER_YES};
    EXPECT_EQ(OpenFileWindow(host, docs, "x.c", 0), nullptr);
    EXPECT_EQ(host.m_asked, (Log{"create x.c?", "error x.c: access denied"}));
    // A wildcard names no file: it is never looked up as an existing one.
    host.m_answers = {ANSWER_NO};
    EXPECT_EQ(OpenFileWindow(host, docs, "*.c", 0), nullptr);
}

TEST_F(OpenRules, AnOpenRequestReusesAnyTextWindowAndGoesToThePosition) {
    docs.Add("c:\\work\\a.c", CHILD_READ_ONLY);
    COpenRequest req = Reference(12, 5, false, "a.c");
    EXPECT_NE(OpenAtPosition(host, docs, req), nullptr);
    EXPECT_EQ(docs.m_log, (Log{"activate c:\\work\\a.c", "goto c:\\work\\a.c 12,5"}));

    docs.m_log.clear();
    // 0x1f4 is 500, the line logged by goto; the text window is closed and a hex window created
    // with logged options 2.
    COpenRequest hex = Reference(0x1f4, 0, true, "a.c"); // an address wants a hex view: the text window goes
    OpenAtPosition(host, docs, hex);
    EXPECT_EQ(docs.m_log, (Log{"close c:\\work\\a.c", "create c:\\work\\a.c 2", "goto c:\\work\\a.c 500,0"}));
    EXPECT_EQ(host.m_nWaits, 0);
}

// Every way a file is opened is one request; the kind of request picks the rule.
TEST_F(OpenRules, EachKindOfRequestFollowsItsRule) {
    // b.c exists only under c:\src, so the first case can find it only through m_strDirectory.
    host.m_disk.m_contents["c:\\src\\b.c"] = "y\r\n";
    struct Case {
        const char* name;
        unsigned nOpenFlags; // a window on c:\work\a.c before the request, or ~0u for none
        COpenRequest req;
        Log log;
    };
    COpenRequest inDir = Reference(3, 1, false, "b.c");
    inDir.m_strDirectory = "c:\\src"; // a results window's names are relative to its directory
    COpenRequest session = COpenRequest::File("a.c");
    // With no options the created window's flags stay 0 even though the settings ask for indent
    // maintenance, which the check after the call tests.
    session.m_nOptions = 0; // a session entry's options, even none, are not the settings'
    COpenRequest log = COpenRequest::File("a.c", OpenMode::log);
    COpenRequest beside = COpenRequest::File("a.c", OpenMode::readOnly);
    beside.m_bBeside = true;
    // Each case starts from a fresh window list, but the host is shared, so a question asked in
    // any case would remain in m_asked for the final check.
    const Case cases[] = {
        {"a reference in a results window's directory", ~0u, inDir,
         {"create c:\\src\\b.c 0", "goto c:\\src\\b.c 3,1"}},
        {"a reference takes a read-only window as it is", CHILD_READ_ONLY, Reference(2, 1, false, "a.c"),
         {"activate c:\\work\\a.c", "goto c:\\work\\a.c 2,1"}},
        {"a plain edit request reopens a read-only window", CHILD_READ_ONLY, COpenRequest::File("a.c"),
         {"close c:\\work\\a.c", "create c:\\work\\a.c 0"}},
        {"a plain read-only request takes an edit window", 0, COpenRequest::File("a.c", OpenMode::readOnly),
         {"activate c:\\work\\a.c"}},
        {"hex", ~0u, COpenRequest::File("a.c", OpenMode::hex), {"create c:\\work\\a.c 2"}},
        {"a session entry", ~0u, session, {"create c:\\work\\a.c 0"}},
        {"a log is always a window of its own", 0, log, {"create c:\\work\\a.c 1025"}},
        {"beside an edit window on the file", 0, beside, {"create c:\\work\\a.c 1"}},
    };
    for (const Case& c : cases) {
        CFakeDocuments list;
        if (c.nOpenFlags != ~0u) list.Add("c:\\work\\a.c", c.nOpenFlags);
        // Setting FLAG_MAINTAIN_INDENT lets the checks tell settings-derived options from a
        // request's own: a hex window must carry CHILD_MAINTAIN_INDENT.
        host.m_settings.m_lFlags = FLAG_MAINTAIN_INDENT;
        CDocument* pDoc = OpenRequested(host, list, c.req);
        EXPECT_NE(pDoc, nullptr) << c.name;
        EXPECT_EQ(list.m_log, c.log) << c.name;
        if (pDoc && c.req.m_nOptions == 0) {
            EXPECT_EQ(pDoc->DocumentFlags(), 0u) << c.name;
        }
        if (pDoc && c.req.m_mode == OpenMode::hex) {
            EXPECT_EQ(pDoc->DocumentFlags() & CHILD_MAINTAIN_INDENT, unsigned(CHILD_MAINTAIN_INDENT)) << c.name;
        }
    }
    EXPECT_TRUE(host.m_asked.empty());
}

struct LoadCase {
    const char* name;
    std::string bytes;
    std::deque<int> answers;
    LoadOutcome outcome;
    const char* asked; // the one question, or "" for none
    std::string text;  // the control's text on success
};

TEST(LoadQuestions, Table) {
    // With a limit of 16, fourteen characters plus CRLF (16 bytes) open for editing and one more
    // byte is too large; the two 8-byte Unix lines (16 bytes) grow to 18 once converted to CRLF
    // and are refused. Unix ends convert without a question, an answer of YES to a NUL still ends
    // in the view, and OK on "too large" opens the view while CANCEL refuses.
    const std::size_t limit = 16;
    const LoadCase cases[] = {
        {"dos", "a\r\nb\r\n", {}, LoadOutcome::edit, "", "a\r\nb\r\n"},
        {"unix", "a\nb\n", {}, LoadOutcome::edit, "", "a\r\nb\r\n"},
        {"empty file: nothing invalid to ask about", "", {}, LoadOutcome::edit, "", ""},
        {"one line without an end", "abc", {ANSWER_YES}, LoadOutcome::edit, "line ends c:\\work\\f", "abc"},
        {"mixed ends refused", "a\nb\rc", {ANSWER_NO}, LoadOutcome::refused, "line ends c:\\work\\f", ""},
        {"control character", "a\x01" "b\r\n", {ANSWER_YES}, LoadOutcome::edit, "non-ANSI 0x1 c:\\work\\f",
         "a\x01" "b\r\n"},
        {"a NUL goes to the view", std::string("a\0b\r\n", 5), {ANSWER_YES}, LoadOutcome::view,
         "non-ANSI 0x0 c:\\work\\f", ""},
        {"exactly the limit in DOS form", std::string(14, 'x') + "\r\n", {}, LoadOutcome::edit, "",
         std::string(14, 'x') + "\r\n"},
        {"one byte more", std::string(15, 'x') + "\r\n", {ANSWER_OK}, LoadOutcome::view, "too large c:\\work\\f",
         ""},
        {"converted length not below the limit", std::string(7, 'x') + "\n" + std::string(7, 'x') + "\n",
         {ANSWER_CANCEL}, LoadOutcome::refused, "too large c:\\work\\f", ""},
    };
    for (const LoadCase& c : cases) {
        CFakeHost host;
        host.m_disk.m_contents["c:\\work\\f"] = c.bytes;
        host.m_answers = c.answers;
        std::string text;
        // Each case starts from DOS line ends.
        LineEndFormat format = LINEEND_DOS;
        EXPECT_EQ(LoadText(host, "c:\\work\\f", limit, text, format), c.outcome) << c.name;
        // A case asks at most one question, and the question names the full path.
        EXPECT_EQ(host.m_asked, std::string(c.asked).empty() ? Log{} : Log{c.asked}) << c.name;
        if (c.outcome == LoadOutcome::edit) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
    CFakeHost host;
    std::string text;
    LineEndFormat format;
    // A missing file is refused with an error message and no question.
    EXPECT_EQ(LoadText(host, "c:\\work\\missing", limit, text, format), LoadOutcome::refused);
    EXPECT_EQ(host.m_asked, (Log{"error c:\\work\\missing: not found"}));
}

} // namespace
