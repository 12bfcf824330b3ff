// Printing from the command line to the system's default printer, read back from the PDF that
// the PDF print queue writes.
#include "resources/resource.h"
#include "tests/e2e/e2e_util.h"
#include "tests/win32/temp_dir.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

bool HavePrinter() {
    DWORD dwNeeded = 0, dwCount = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &dwNeeded,
                    &dwCount);
    return dwNeeded > 0;
}

bool FileExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The Unix home directory, where the PDF queue writes a user's files; Wine gives it as
// WINEHOMEDIR, a native path such as \??\Z:\root.
std::string UnixHome() {
    char buf[MAX_PATH] = {};
    DWORD n = ::GetEnvironmentVariableA("WINEHOMEDIR", buf, sizeof buf);
    std::string home = n > 0 && n < sizeof buf ? buf : "";
    std::size_t drive = home.find("Z:\\");
    if (drive == std::string::npos) return {};
    home = home.substr(drive + 2);
    for (char& c : home)
        if (c == '\\') c = '/';
    return home;
}

std::string DosPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::set<std::string> PdfFiles(const std::string& dir) {
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((dir + "\\*.pdf").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
        names.insert(fd.cFileName);
    while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return names;
}

// Deletes a file the test made outside its own directory.
class CTempFileRemover {
public:
    explicit CTempFileRemover(std::string path) : m_path(std::move(path)) {}
    ~CTempFileRemover() {
        if (!m_path.empty()) ::DeleteFileA(m_path.c_str());
    }
    CTempFileRemover(const CTempFileRemover&) = delete;
    CTempFileRemover& operator=(const CTempFileRemover&) = delete;

private:
    std::string m_path;
};

// Starts a Unix program, which Wine runs natively; its exit is not reported back, so callers
// wait for what it writes.
bool StartUnix(const std::string& cmdLine) {
    CProcess proc;
    return proc.Start(cmdLine);
}

std::size_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// The default printer's PDF queue as the tests see it: the files it writes, read back as text.
class CPdfQueue {
public:
    // False when there is no such queue here (the test then skips).
    bool Available() {
        m_home = UnixHome();
        if (!HavePrinter() || m_home.empty() || !FileExists("Z:\\usr\\bin\\pdftotext")) return false;
        m_dir = DosPath(m_home + "/PDF");
        m_before = PdfFiles(m_dir);
        return true;
    }
    // Waits for nCount new PDF files and gives the text of each, pages ended by form feeds.
    std::vector<std::string> NewDocuments(std::size_t nCount) {
        std::vector<std::string> names;
        bool bAll = WaitFor(
            [&] {
                names.clear();
                for (const std::string& name : PdfFiles(m_dir))
                    if (!m_before.count(name)) names.push_back(name);
                return names.size() >= nCount;
            },
            60000);
        EXPECT_TRUE(bAll) << "PDF files expected in " << m_dir << ": " << nCount << ", found "
                          << names.size();
        std::vector<std::string> texts;
        for (const std::string& name : names) {
            m_made.push_back(m_dir + "\\" + name);
            std::string out = "/tmp/orbeld-print-" + std::to_string(::GetCurrentProcessId()) + ".txt";
            CTempFileRemover remove(DosPath(out));
            ::DeleteFileA(DosPath(out).c_str());
            // The PDF may still be being written: read it again until pdftotext gives the text.
            bool bRead = WaitFor(
                [&] {
                    return StartUnix("Z:\\usr\\bin\\pdftotext -layout \"" + m_home + "/PDF/" + name + "\" " +
                                     out) &&
                           WaitFor([&] { return FileSize(DosPath(out)) > 0; }, 5000);
                },
                60000);
            EXPECT_TRUE(bRead) << "pdftotext could not read " << name;
            texts.push_back(bRead ? ReadFileText(DosPath(out)) : std::string());
        }
        return texts;
    }
    ~CPdfQueue() {
        for (const std::string& path : m_made)
            ::DeleteFileA(path.c_str());
    }

private:
    std::string m_home, m_dir;
    std::set<std::string> m_before;
    std::vector<std::string> m_made;
};

#define REQUIRE_PDF_QUEUE(queue)                                                                             \
    if (!(queue).Available()) {                                                                              \
        ASSERT_EQ(::GetEnvironmentVariableA("ORBELD_REQUIRE_PRINTER", nullptr, 0), 0u)                       \
            << "The PDF print queue that ./test.sh sets up is missing";                                      \
        GTEST_SKIP() << "No printer, or no PDF print queue and pdftotext: CUPS with cups-pdf is not set up " \
                        "(./test.sh sets it up)";                                                            \
    }

std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    for (std::size_t start = 0, ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

// The print dialog of the Print command, once it shows (the progress dialog has the same class).
HWND PrintDialog(DWORD dwProcessId) {
    struct Search {
        DWORD dwProcessId;
        HWND hFound;
    } search{dwProcessId, nullptr};
    WaitFor(
        [&] {
            ::EnumWindows(
                [](HWND h, LPARAM lParam) -> BOOL {
                    auto* p = reinterpret_cast<Search*>(lParam);
                    DWORD dwPid = 0;
                    ::GetWindowThreadProcessId(h, &dwPid);
                    char cls[16] = {}, title[16] = {};
                    ::GetClassNameA(h, cls, sizeof cls);
                    ::GetWindowTextA(h, title, sizeof title);
                    if (dwPid != p->dwProcessId || !::IsWindowVisible(h) || strcmp(cls, "#32770") ||
                        strcmp(title, "Print"))
                        return TRUE;
                    p->hFound = h;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.hFound != nullptr;
        },
        15000);
    return search.hFound;
}

// Control ids of the system's print dialog.
const int PRINT_ALL = 0x420, PRINT_SELECTION = 0x421, PRINT_PAGES = 0x422, PRINT_FROM = 0x480,
          PRINT_TO = 0x481;

std::string Lines(int nCount) {
    std::string text;
    for (int i = 1; i <= nCount; ++i)
        text += "line " + std::to_string(i) + "\tafter a tab\r\n";
    return text;
}

// Starts orbeld.exe to print from its command line; it may well end before its frame can be found.
bool StartPrinting(CProcess& orbeld, const std::string& args) {
    return orbeld.Start("\"" + BinDir() + "\\orbeld.exe\" " + args);
}

// A 12-point font gives about fifty lines an A4 page: eighty lines take two pages.
const char* const SETTINGS =
    "[Settings]\r\nPrinterFont=Courier New,-12,400,0\r\nPageFooter=Page &p of &f, &d\r\n";

TEST(Printing, CommandLinePrintsHeaderFooterAndPagesToThePrinter) {
    CPdfQueue queue;
    REQUIRE_PDF_QUEUE(queue);
    CProfileValue date("intl", "sShortDate", "yyyy-MM-dd");
    char today[16];
    std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));

    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini"), file = dir.Path("twopages.c");
    WriteFileText(ini, SETTINGS);
    WriteFileText(file, Lines(80));

    CProcess orbeld;
    ASSERT_TRUE(StartPrinting(orbeld, "-s -i " + ini + " -p " + file));
    // Unattended: no print dialog, the default printer, and the program ends by itself.
    ASSERT_EQ(orbeld.WaitForExit(60000), 0u) << "the program did not end after printing";

    std::vector<std::string> docs = queue.NewDocuments(1);
    ASSERT_EQ(docs.size(), 1u);
    std::vector<std::string> page = Pages(docs[0]);
    ASSERT_EQ(page.size(), 2u) << docs[0];
    EXPECT_NE(page[0].find("twopages.c"), std::string::npos) << page[0];
    EXPECT_NE(page[0].find("line 1 "), std::string::npos) << page[0];
    EXPECT_NE(page[0].find("Page 1 of twopages.c, " + std::string(today)), std::string::npos) << page[0];
    EXPECT_NE(page[1].find("Page 2 of twopages.c, " + std::string(today)), std::string::npos) << page[1];
    EXPECT_NE(page[1].find("line 80"), std::string::npos) << page[1];
    EXPECT_EQ(docs[0].find("Page 3"), std::string::npos);
}

TEST(Printing, CommandLinePrintsEveryFileWithoutAsking) {
    CPdfQueue queue;
    REQUIRE_PDF_QUEUE(queue);
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini"), a = dir.Path("first.c"), b = dir.Path("second.c");
    WriteFileText(ini, SETTINGS);
    WriteFileText(a, Lines(80));
    WriteFileText(b, "only line\r\n");

    CProcess orbeld;
    ASSERT_TRUE(StartPrinting(orbeld, "-s -i " + ini + " -p " + a + " " + b));
    ASSERT_EQ(orbeld.WaitForExit(60000), 0u) << "the program did not end after printing";

    std::vector<std::string> docs = queue.NewDocuments(2);
    ASSERT_EQ(docs.size(), 2u);
    std::string first = docs[0].find("first.c") != std::string::npos ? docs[0] : docs[1];
    std::string second = docs[0].find("first.c") != std::string::npos ? docs[1] : docs[0];
    EXPECT_EQ(Pages(first).size(), 2u) << first;
    EXPECT_NE(first.find("line 80"), std::string::npos) << first;
    EXPECT_NE(second.find("only line"), std::string::npos) << second;
    EXPECT_EQ(Pages(second).size(), 1u);
}

// The text of the message box a process shows, once it does.
std::string MessageOf(DWORD dwProcessId, HWND& hBox) {
    hBox = FindProcessWindow(dwProcessId, "#32770", 15000);
    char text[256] = {};
    if (hBox) ::GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
    return text;
}

TEST(Printing, CommandLineWithoutADefaultPrinterSaysSoAndEnds) {
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini"), file = dir.Path("first.c");
    WriteFileText(ini, SETTINGS);
    WriteFileText(file, "a line\r\n");
    CProfileValue none("windows", "device", "");

    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-s -i " + ini + " -p " + file));
    HWND hBox = nullptr;
    EXPECT_EQ(MessageOf(orbeld.ProcessId(), hBox), "Cannot access printer:\nDefault, ?, ?");
    if (hBox) ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(orbeld.WaitForExit(30000), 0u) << "the program did not end";
}

// The Print command of a window keeps its dialog, and the page range chosen there is printed.
TEST(Printing, MenuPrintAsksForThePageRange) {
    CPdfQueue queue;
    REQUIRE_PDF_QUEUE(queue);
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini"), file = dir.Path("first.c");
    WriteFileText(ini, SETTINGS);
    WriteFileText(file, Lines(160));

    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-s -i " + ini + " " + file));
    ::PostMessageA(orbeld.Frame(), WM_COMMAND, ID_FILE_PRINT, 0);
    HWND hDlg = PrintDialog(orbeld.ProcessId());
    ASSERT_NE(hDlg, nullptr);
    // Nothing is selected in a window just opened: the Selection choice is not offered.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, PRINT_SELECTION)));
    // Pages 2 to 3 of four.
    ::SendMessageA(::GetDlgItem(hDlg, PRINT_ALL), BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageA(::GetDlgItem(hDlg, PRINT_PAGES), BM_SETCHECK, BST_CHECKED, 0);
    ::SetDlgItemTextA(hDlg, PRINT_FROM, "2");
    ::SetDlgItemTextA(hDlg, PRINT_TO, "3");
    ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);

    std::vector<std::string> docs = queue.NewDocuments(1);
    // The range chosen for one job does not carry over to the next.
    ::PostMessageA(orbeld.Frame(), WM_COMMAND, ID_FILE_PRINT, 0);
    HWND hDlg2 = PrintDialog(orbeld.ProcessId());
    ASSERT_NE(hDlg2, nullptr);
    EXPECT_EQ(::SendMessageA(::GetDlgItem(hDlg2, PRINT_ALL), BM_GETCHECK, 0, 0), BST_CHECKED);
    ::PostMessageA(hDlg2, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hDlg2); }, 15000));
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(30000), 0u);
    ASSERT_EQ(docs.size(), 1u);
    std::vector<std::string> pages = Pages(docs[0]);
    ASSERT_EQ(pages.size(), 2u) << docs[0];
    EXPECT_NE(pages[0].find("Page 2 of first.c"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Page 3 of first.c"), std::string::npos) << pages[1];
    EXPECT_EQ(docs[0].find("line 1 "), std::string::npos);
}

} // namespace
