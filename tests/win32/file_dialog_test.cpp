// The program's file dialog driven as a user would: its check boxes, the format group and the
// remembered filter.
#include "app/docfactory.h"
#include "edit/editctrl.h"
#include "search/qxlog.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "ui/filedlg.h"
#include "ui/fileio.h"

#include <atomic>
#include <dlgs.h>
#include <fstream>

#include <functional>
#include <thread>

namespace {

// Runs steps on the first file dialog this process shows, from a thread of its own, once the
// dialog has its controls and our template's.
class CDialogDriver {
public:
    // Starts the thread at once. The thread waits until FindOwnDialogBox returns a dialog that
    // Complete accepts, and it runs the steps only when WaitFor reports success. The test thread
    // meanwhile sits in DoModal, which the steps end by posting IDOK or IDCANCEL.
    explicit CDialogDriver(std::function<void(HWND)> steps)
        : m_thread([steps] {
              // The lambda captures this by reference, so the steps get the handle found by the
              // last, successful check.
              HWND hDlg = nullptr;
              if (WaitFor([&] { return (hDlg = FindOwnDialogBox()) != nullptr && Complete(hDlg); }))
                  steps(hDlg);
          }) {}
    // The join makes every test wait here for its steps, so values the steps wrote are read only
    // after the thread has finished. This is why each test keeps the driver in an inner block and
    // checks the results after that block.
    ~CDialogDriver() { m_thread.join(); }

    // Needs the file type box (cmb1), the file name box (cmb13) and a child "#32770" dialog that
    // holds our template. Without this wait, a click could reach a control that does not exist
    // yet.
    static bool Complete(HWND hDlg) {
        return FindAny(hDlg, cmb1) && FindAny(hDlg, cmb13) &&
               ::FindWindowExA(hDlg, nullptr, "#32770", nullptr);
    }

    // A control of our own template, which sits in a child dialog of the common one.
    static HWND Find(HWND hDlg, int nId) {
        // Only direct children are walked. The first child dialog that has a control with this ID
        // wins.
        for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char cls[32] = {};
            ::GetClassNameA(h, cls, sizeof cls);
            if (lstrcmpA(cls, "#32770") == 0)
                if (HWND hCtl = ::GetDlgItem(h, nId)) return hCtl;
        }
        // An ID not found in any child dialog is looked up among all descendants instead.
        return FindAny(hDlg, nId);
    }
    // A control anywhere in the dialog.
    static HWND FindAny(HWND hDlg, int nId) {
        // The pair carries the wanted ID in and the found handle out through the LPARAM. The
        // handle stays null when no descendant matches.
        std::pair<int, HWND> find{nId, nullptr};
        ::EnumChildWindows(
            hDlg,
            [](HWND h, LPARAM l) -> BOOL {
                auto* p = reinterpret_cast<std::pair<int, HWND>*>(l);
                if (::GetDlgCtrlID(h) != p->first) return TRUE;
                p->second = h;
                // Returning FALSE stops the enumeration at the first match.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&find));
        return find.second;
    }
    // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
    static bool Checked(HWND hDlg, int nId) {
        return ::SendMessageA(Find(hDlg, nId), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // SendMessage from this thread blocks until the dialog's thread has handled the click, so a
    // Checked call right after it sees the new state.
    static void Click(HWND hDlg, int nId) { ::SendMessageA(Find(hDlg, nId), BM_CLICK, 0, 0); }
    // Fills the common dialog's file name box, so that the IDOK posted next accepts this path.
    static void Name(HWND hDlg, const std::string& name) {
        ::SendMessageA(hDlg, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str())); // file name
    }

private:
    // The only member. It starts running in the constructor's initializer list.
    std::thread m_thread;
};

class FileDialogTest : public AppTest {};

// Trace: clicking View in Hex checks Read only. Unchecking Read only unchecks View in Hex.
// Clicking View in Hex again checks both, which is why both flags are true afterwards.
TEST_F(FileDialogTest, ViewInHexImpliesReadOnly) {
    CQxFileDialog dlg(Frame(), true, "", nullptr, OFN_ALLOWMULTISELECT | OFN_EX_VIEWHEX);
    // Each flag starts opposite to what the test expects, so steps that never ran fail the test.
    bool bReadOnlyAfterHex = false, bHexAfterReadOnly = true, bFormatShown = true;
    {
        CDialogDriver driver([&](HWND hDlg) {
            bFormatShown = ::IsWindowVisible(CDialogDriver::Find(hDlg, IDC_FORMAT_GROUP)) != 0;
            CDialogDriver::Click(hDlg, IDC_VIEW_HEX);
            bReadOnlyAfterHex = CDialogDriver::Checked(hDlg, IDC_READ_ONLY);
            CDialogDriver::Click(hDlg, IDC_READ_ONLY);
            bHexAfterReadOnly = CDialogDriver::Checked(hDlg, IDC_VIEW_HEX);
            CDialogDriver::Click(hDlg, IDC_VIEW_HEX);
            ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        // The modal loop runs on the test thread. The IDCANCEL posted by the steps ends it.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(bReadOnlyAfterHex);
    EXPECT_FALSE(bHexAfterReadOnly);
    EXPECT_FALSE(bFormatShown); // no format group when opening
    EXPECT_TRUE(dlg.m_bHex);
    EXPECT_TRUE(dlg.m_bReadOnly);
}

// The test shows format 1 checks the Unix button and a click on Mac gives format 2.
TEST_F(FileDialogTest, SaveAsOffersTheWindowsFormatAndReturnsTheChoice) {
    std::string target = s_pDir->Path("saved.c");
    CQxFileDialog dlg(Frame(), false, "", "saved.c", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    dlg.SetFileFormat(1);
    bool bUnixChecked = false;
    {
        CDialogDriver driver([&](HWND hDlg) {
            bUnixChecked = CDialogDriver::Checked(hDlg, IDC_FORMAT_UNIX);
            CDialogDriver::Click(hDlg, IDC_FORMAT_MAC);
            CDialogDriver::Name(hDlg, target);
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_TRUE(bUnixChecked);
    EXPECT_EQ(dlg.m_nFileFormat, 2);
    // The path comes back case-insensitively equal, not necessarily in the same case.
    EXPECT_EQ(lstrcmpiA(dlg.GetFileText().c_str(), target.c_str()), 0) << dlg.GetFileText();
}

// Whatever our template hides, the common dialog leaves no blank strip for it: the template ends just
// under its lowest shown control.
TEST_F(FileDialogTest, TheTemplateEndsUnderItsLowestShownControl) {
    // nEncoding -1 hides the encoding group, as the log case shows. nLowestShown is the control
    // the template must end under.
    struct Case {
        const char* what;
        bool bOpen;
        DWORD dwFlags;
        int nEncoding;
        int nLowestShown;
    };
    const Case cases[] = {
        {"Save As with the encoding", false, OFN_HIDEREADONLY, 0, IDC_ENCODING_GROUP},
        {"Save As of a log (no encoding)", false, OFN_HIDEREADONLY, -1, IDC_FORMAT_GROUP},
        {"Open without View in Hex", true, OFN_ALLOWMULTISELECT, -1, IDC_READ_ONLY},
    };
    for (const Case& c : cases) {
        CQxFileDialog dlg(Frame(), c.bOpen, "", nullptr, c.dwFlags);
        dlg.SetEncoding(c.nEncoding);
        // This start value lies outside the accepted 0 to 8 range, so a gap that was never
        // measured fails.
        LONG nGap = -1000;
        {
            CDialogDriver driver([&](HWND hDlg) {
                // The lowest control's parent is the template's child dialog. Its screen
                // rectangle's bottom minus the control's bottom is the blank strip left under it.
                HWND hLowest = CDialogDriver::Find(hDlg, c.nLowestShown);
                RECT rcTemplate{}, rcLowest{};
                ::GetWindowRect(::GetParent(hLowest), &rcTemplate);
                ::GetWindowRect(hLowest, &rcLowest);
                nGap = rcTemplate.bottom - rcLowest.bottom;
                ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
            });
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        }
        // A negative gap would mean the template cuts the control off. A gap over 8 pixels would
        // be a blank strip.
        EXPECT_GE(nGap, 0) << c.what;
        EXPECT_LE(nGap, 8) << c.what;
    }
}

// CRestore puts the shared static back after the test, so other tests see the index they expect.
TEST_F(FileDialogTest, TheChosenFilterIsRememberedOnlyOnOK) {
    CRestore<decltype(CQxFileDialog::s_nFilterIndex)> savedFilter(CQxFileDialog::s_nFilterIndex);
    CQxFileDialog::s_nFilterIndex = 1;
    // Sending both notifications mimics a user's pick. Sending CB_SETCURSEL alone raises no
    // notification.
    auto choose = [](HWND hDlg, int nIndex) {
        HWND hCombo = CDialogDriver::FindAny(hDlg, cmb1); // the file type box
        ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        // As a user's pick ends: the dialog takes the filter when the selection is confirmed.
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(hCombo));
    };
    std::string file = MakeFile("pick.c");
    {
        CQxFileDialog dlg(Frame(), true, "", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
        CDialogDriver driver([&](HWND hDlg) {
            // Combo positions count from 0 and filter indexes from 1, so position 1 is remembered
            // as index 2.
            choose(hDlg, 1); // "Source (*.c,*.cpp,*.h)"
            CDialogDriver::Name(hDlg, file);
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    // The pick was confirmed with OK, so the remembered index changed from 1 to 2.
    EXPECT_EQ(CQxFileDialog::s_nFilterIndex, 2);
    {
        CQxFileDialog dlg(Frame(), true, "", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
        CDialogDriver driver([&](HWND hDlg) {
            choose(hDlg, 2);
            ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // The second pick went to position 2, but Cancel left the remembered index at 2.
    EXPECT_EQ(CQxFileDialog::s_nFilterIndex, 2);
}

// Here the file is opened through the frame's command, not DoModal, so the path goes through the
// program's own handling of the dialog's result.
TEST_F(FileDialogTest, OpeningOneFileWhosePathHasABlankOpensThatFile) {
    std::string dir = s_pDir->Path("my src");
    ::CreateDirectoryA(dir.c_str(), nullptr);
    std::string file = MakeFile("my src\\x.c", "int x;\r\n");
    std::atomic<bool> bDone{false};
    // The steps push to this vector from the driver thread. The test reads it only after the join.
    std::vector<std::string> questions; // a split name would ask to create "my" and "src\x.c"
    {
        CDialogDriver driver([&](HWND hDlg) {
            CDialogDriver::Name(hDlg, file);
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
            // Polls every 20 ms for any other dialog box, records its text and answers No. The
            // loop ends once RouteCommand has returned and bDone is set.
            while (!bDone) {
                HWND hBox = FindOwnDialogBox();
                if (hBox && hBox != hDlg) {
                    char text[512] = {};
                    ::GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
                    questions.push_back(text);
                    ::SendMessageA(hBox, WM_COMMAND, IDNO, 0);
                }
                ::Sleep(20);
            }
        });
        // bDone is atomic because the polling thread reads it while this thread sets it.
        Frame().RouteCommand(ID_FILE_OPEN);
        bDone = true;
    }
    // gtest streams the message only on failure, so front() is reached only when there is a
    // question.
    EXPECT_TRUE(questions.empty()) << questions.front();
    EXPECT_NE(FindFileWindow(Frame(), file), nullptr);
    // No directory named after the part before the blank was created.
    EXPECT_EQ(::GetFileAttributesA(s_pDir->Path("my").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The window must keep its unmodified state and its title when Save As to another name fails.
TEST_F(FileDialogTest, AFailedSaveAsLeavesACleanWindowClean) {
    std::string file = MakeFile("clean.c", "int x;\r\n");
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(file)));
    ASSERT_NE(pWnd, nullptr);
    ASSERT_FALSE(pWnd->IsModified());
    // The destructor clears the hook even when an ASSERT leaves the test early.
    struct CFault { // every save fails once its new text is written
        CFault() { g_pfnSaveFault = [](const std::string&) { return true; }; }
        ~CFault() { g_pfnSaveFault = nullptr; }
    } fault;
    std::string target = s_pDir->Path("elsewhere.c");
    {
        CDialogDriver driver([&](HWND hDlg) {
            CDialogDriver::Name(hDlg, target);
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        });
        // Answers with OK only the error box whose text names the access error. Its texts are
        // checked below.
        CDialogAnswerer report(IDOK, [](HWND hBox) {
            char text[512] = {};
            ::GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
            return std::string(text).find("Error accessing") != std::string::npos;
        });
        Frame().RouteCommand(ID_FILE_SAVE_AS);
        // Exactly one error report. A second would mean the failure was shown twice.
        EXPECT_EQ(report.Texts().size(), 1u);
    }
    EXPECT_FALSE(pWnd->IsModified()); // the save failed: nothing about the window changed
    EXPECT_EQ(pWnd->GetTitle(), file);
    EXPECT_EQ(::GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A results log is written out with Save As and stays the log it was: its title, no file of its own.
TEST_F(FileDialogTest, ALogSavedAsAFileStaysALog) {
    // The log gets text and is finished and activated. The Pump lets the activation settle, so
    // Save As is routed to this log.
    CQxLog* pLog = CQxLog::Create(Frame(), "GREP x", true);
    ASSERT_NE(pLog, nullptr);
    pLog->Append("a.c(1): x\r\n");
    pLog->Finish();
    pLog->MDIActivate();
    Pump();
    std::string target = s_pDir->Path("saved.log");
    ::DeleteFileA(target.c_str()); // a former run's would be asked about
    {
        CDialogDriver driver([&](HWND hDlg) {
            CDialogDriver::Name(hDlg, target);
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        });
        Frame().RouteCommand(ID_FILE_SAVE_AS);
    }
    std::ifstream in(target, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "a.c(1): x\r\n");
    EXPECT_EQ(pLog->GetTitle(), "GREP x");
    // The log neither became a file window nor lost its read-only flag.
    EXPECT_FALSE(pLog->m_nFlags & CHILD_FILE_WINDOW);
    EXPECT_TRUE(pLog->m_nFlags & CHILD_READ_ONLY);
}

// A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A log holds UTF-8: Save As proposes the code page, as ever, while every character has a place there,
// and UTF-8 once one has none.
TEST_F(FileDialogTest, ALogIsSavedInTheCodePageUnlessItHoldsCharactersBeyondIt) {
    // Trace: the first case holds only code-page text, so ANSI is proposed and the byte \xE9 is
    // written as it is. The second adds UTF-8 text, so UTF-8 is proposed and the same byte is
    // written as \xC3\xA9.
    struct Case {
        const char* name;
        std::string codePageText, utf8Text; // appended each way
        TextEncoding proposed;
        std::string written;
    } cases[] = {
        {"code page", "a.c(1): caf\xE9\r\n", "", ENCODING_ANSI, "a.c(1): caf\xE9\r\n"},
        {"beyond it", "a.c(1): caf\xE9\r\n", "b.c(2): \xCE\xA9\r\n", ENCODING_UTF8,
         "a.c(1): caf\xC3\xA9\r\nb.c(2): \xCE\xA9\r\n"},
    };
    for (const Case& c : cases) {
        CQxLog* pLog = CQxLog::Create(Frame(), "GREP x", true);
        ASSERT_NE(pLog, nullptr);
        pLog->Append(c.codePageText);
        pLog->AppendUtf8(c.utf8Text);
        pLog->Finish();
        pLog->MDIActivate();
        Pump();
        std::string target = s_pDir->Path("encoded.log");
        ::DeleteFileA(target.c_str());
        bool bProposed = false;
        {
            CDialogDriver driver([&](HWND hDlg) {
                // The encoding radio buttons' IDs follow TextEncoding's order, starting at
                // IDC_ENCODING_ANSI.
                bProposed = CDialogDriver::Checked(hDlg, IDC_ENCODING_ANSI + c.proposed);
                CDialogDriver::Name(hDlg, target);
                ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
            });
            Frame().RouteCommand(ID_FILE_SAVE_AS);
        }
        EXPECT_TRUE(bProposed) << c.name;
        EXPECT_EQ(FileBytes(target), c.written) << c.name;
        // Whatever was written, the log's edit control stays in UTF-8.
        EXPECT_EQ(pLog->m_edit.SendMessage(EM_GETUTF8), 1) << c.name << ": the log stays as it was";
        // Destroying the log gives the next case a fresh one with the same title.
        pLog->MDIDestroy();
        Pump();
    }
}

// Save As in another encoding: the chosen radio button, the question before characters are lost,
// and the window taking the written text.
TEST_F(FileDialogTest, SaveAsConvertsToTheChosenEncodingAndAsksBeforeLosingCharacters) {
    const std::string utf8Text = "caf\xC3\xA9 \xE4\xB8\xAD\r\n"; // the CJK letter has no place in code page 1252
    std::string file = MakeFile("enc.c", utf8Text);
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(file)));
    ASSERT_NE(pWnd, nullptr);
    ASSERT_EQ(pWnd->m_nEncoding, ENCODING_UTF8);
    std::string target = s_pDir->Path("enc-ansi.c");
    // Deletes the target first, so no overwrite question appears. Returns the texts of the boxes
    // that mention the code page, each answered with nAnswer. bOffered records whether the
    // window's current encoding was preselected.
    auto saveAs = [&](const std::string& path, int nEncodingId, int nAnswer, bool& bOffered) {
        ::DeleteFileA(path.c_str());
        // nEncodingId is copied. The rest stays valid by reference because the driver is joined
        // before saveAs returns.
        CDialogDriver driver([&, nEncodingId](HWND hDlg) {
            bOffered = CDialogDriver::Checked(hDlg, IDC_ENCODING_ANSI + pWnd->m_nEncoding);
            CDialogDriver::Click(hDlg, nEncodingId);
            CDialogDriver::Name(hDlg, path);
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        });
        CDialogAnswerer question(nAnswer, [](HWND hBox) {
            char text[512] = {};
            ::GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
            return std::string(text).find("code page") != std::string::npos;
        });
        Frame().RouteCommand(ID_FILE_SAVE_AS);
        return question.Texts();
    };
    bool bOffered = false;
    // Choosing ANSI and answering No: one question is asked, nothing is written, and the window
    // stays UTF-8 under its old name.
    std::vector<std::string> asked = saveAs(target, IDC_ENCODING_ANSI, IDNO, bOffered);
    EXPECT_TRUE(bOffered) << "the window's own encoding is chosen at first";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("anyway"), std::string::npos) << asked[0];
    EXPECT_EQ(::GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES) << "No writes nothing";
    EXPECT_EQ(pWnd->m_nEncoding, ENCODING_UTF8);
    EXPECT_EQ(pWnd->GetTitle(), file);

    // Answering Yes: é becomes the byte \xE9, the CJK letter becomes '?', and the window takes
    // that text and the ANSI encoding.
    asked = saveAs(target, IDC_ENCODING_ANSI, IDYES, bOffered);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(FileBytes(target), "caf\xE9 ?\r\n");
    EXPECT_EQ(pWnd->m_nEncoding, ENCODING_ANSI);
    EXPECT_EQ(pWnd->m_edit.GetText(), "caf\xE9 ?\r\n") << "the window holds what the file holds";

    // Back to UTF-8 with its mark: nothing can be lost, so nothing is asked.
    std::string marked = s_pDir->Path("enc-bom.c");
    // The window is ANSI now, so bOffered checks the ANSI button. Converting to UTF-8 loses
    // nothing, so no question is asked.
    asked = saveAs(marked, IDC_ENCODING_UTF8_BOM, IDNO, bOffered);
    EXPECT_TRUE(bOffered);
    EXPECT_TRUE(asked.empty());
    // The three mark bytes come first, then the window's text in UTF-8.
    EXPECT_EQ(FileBytes(marked), "\xEF\xBB\xBF" "caf\xC3\xA9 ?\r\n");
    EXPECT_EQ(pWnd->m_nEncoding, ENCODING_UTF8_BOM);
    EXPECT_FALSE(pWnd->IsModified());
}

} // namespace
