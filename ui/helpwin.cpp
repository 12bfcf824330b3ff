// Help at a text window's caret, started through the system.
#include "ui/helpwin.h"
#include "core/fileref.h"
#include "core/tools.h"
#include "resources/resource.h"
#include "ui/helplookup.h"

#include <shellapi.h>

void ContextHelpOnLine(CWinHost& host, const std::string& strDir, std::string_view line,
                       std::int32_t nCaret) {
    if (host.Settings().m_lFlags & FLAG_NO_PROJECT) {
        host.ShowHelp(6);
        return;
    }
    std::string name;
    bool bQuoted = false;
    switch (IncludedFileName(line, name, &bQuoted)) {
    case IncludeLine::none:
        HelpOnCaretWord(host, HELP_SOURCE_CHOOSE, line, nCaret);
        return;
    case IncludeLine::malformed:
        host.Alert(MB_ICONEXCLAMATION);
        return;
    case IncludeLine::named:
        OpenIncludedFile(host, strDir, name, bQuoted);
        return;
    }
}

void HelpOnCaretWord(CWinHost& host, int nSource, std::string_view line, std::int32_t nCaret) {
    try {
        HelpOnWord(host, nSource, HelpWordAt(line, nCaret));
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
    }
}

namespace {

// Whether a help file is where the help program looks: as named, along the search path of
// programs (the program's and the current directory, the system's, PATH), or in the system's
// help directory.
bool HelpFileExists(const std::string& strName) {
    char found[MAX_PATH];
    LPSTR pFile = nullptr;
    if (strName.empty()) return false;
    if (::SearchPathA(nullptr, strName.c_str(), nullptr, MAX_PATH, found, &pFile) != 0) return true;
    char windows[MAX_PATH];
    UINT n = ::GetWindowsDirectoryA(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    std::string inHelp = std::string(windows) + "\\help\\" + strName;
    return ::GetFileAttributesA(inHelp.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

void HelpOnWord(CWinHost& host, int nSource, const std::string& strWord) {
    nSource = ChooseHelpSource(nSource, strWord);
    std::string value =
        host.Settings().GetEnvSetting(nSource == HELP_SOURCE_ENV ? IDS_ENV_HELP_ENV : IDS_ENV_HELP_SDK);
    CHelpRequest req = HelpRequestFor(value, strWord);
    HWND hFrame = host.Frame().m_hWnd;
    if (req.bHelpFile) {
        // A help file found nowhere the help program looks, or a help program that does not take
        // it, shows nothing: that is said, naming the file.
        if (!HelpFileExists(req.strTarget) ||
            !::WinHelpA(hFrame, req.strTarget.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(strWord.c_str())))
            host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_HELP_FILE_NO_VIEWER, req.strTarget.c_str());
        return;
    }
    auto nResult = reinterpret_cast<INT_PTR>(
        ::ShellExecuteA(hFrame, "open", req.strTarget.c_str(),
                        req.strParameters.empty() ? nullptr : req.strParameters.c_str(), nullptr, SW_SHOW));
    if (nResult >= 32) return;
    unsigned nId = StartErrorId(static_cast<unsigned long>(nResult));
    if (nId == IDS_LOADMODULE_FAILURE)
        host.Ask(MB_OK | MB_ICONEXCLAMATION, nId, static_cast<int>(nResult), req.strTarget.c_str());
    else
        host.Ask(MB_OK | MB_ICONEXCLAMATION, nId, req.strTarget.c_str());
}

void OpenIncludedFile(CWinHost& host, const std::string& strDir, const std::string& strName, bool bQuoted) {
    try {
        // The project's "Include", the profile's, then the system's INCLUDE.
        std::string project;
        if (host.Settings().m_pIniFile)
            host.Settings().m_pIniFile->GetString(SECTION_PROJECT, host.ResString(IDS_ENV_INCLUDE), project);
        std::string profile = host.Settings().GetEnvSetting(IDS_ENV_INCLUDE);
        std::string system(::GetEnvironmentVariableA("INCLUDE", nullptr, 0), '\0');
        system.resize(::GetEnvironmentVariableA("INCLUDE", system.data(), static_cast<DWORD>(system.size())));
        std::string found = FindIncludedFile(host.Files(), strDir, strName, bQuoted,
                                             IncludeSearchPath({project, profile, system}));
        if (found.empty()) {
            host.ReportFileError(strName, CFileException::fileNotFound);
            return;
        }
        std::string full;
        host.FullPath(found, full);
        CHostWait wait(host);
        host.OpenFile(COpenRequest::File(full, OpenMode::readOnly));
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
    }
}
