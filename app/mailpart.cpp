// Mail: the active document window's file, or its text written to a temporary file, goes to the
// mail library, which asks for the rest.
#include "app/mailpart.h"
#include "app/qxapp.h"
#include "core/messages.h"
#include "framework/exceptions.h"
#include "resources/resource.h"
#include "ui/fileio.h"
#include "ui/qxchild.h"

#include <cctype>

bool CMailCommand::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    static const CCommandEntry<CMailCommand> commands[] = {
        {ID_FILE_MAIL, ID_FILE_MAIL, &CMailCommand::OnMail, &CMailCommand::OnUpdateMail},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

void CMailCommand::OnUpdateMail(CCmdUI* pUI) { pUI->Enable(m_mapi.Loaded()); }

// A titled, unmodified file window sends its file as it is on disk; any other window writes its
// text into a temporary file, which is sent and then deleted.
void CMailCommand::OnMail(UINT) {
    CQxChild* pChild = ChildFromHandle(m_host.Frame().GetActiveChildHandle());
    if (!pChild) {
        m_host.Alert(MB_ICONEXCLAMATION);
        return;
    }
    ULONG nResult = 2;
    std::string tempFile;
    try {
        std::string path, title;
        bool bFileWindow = (pChild->m_nFlags & CHILD_FILE_WINDOW) != 0;
        if (bFileWindow && !(pChild->m_nFlags & CHILD_UNTITLED)) {
            path = pChild->GetTitle();
            // The title is the part after the last backslash, or the whole path when there is
            // none, since npos + 1 is 0: "C:\src\notes" gives "notes", then "notes.TXT", then
            // "NOTES.TXT".
            title = path.substr(path.find_last_of('\\') + 1);
            if (title.find('.') == std::string::npos) title += ".TXT";
        } else {
            title = "MAIL.TXT";
        }
        if (!bFileWindow || (pChild->m_nFlags & (CHILD_MODIFIED | CHILD_UNTITLED))) {
            tempFile = TempFileName();
            // An empty temporary name or a nonzero answer to UM_WRITEFILE both become a
            // CFileException, which the switch below reports with IDS_MAPI_ATTACH.
            if (tempFile.empty() ||
                SendPrivateMessage(pChild->m_hWnd, UM_WRITEFILE, 0, reinterpret_cast<LPARAM>(tempFile.c_str())) != 0)
                throw CFileException(CFileException::generic);
            path = tempFile;
        }
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        nResult = m_mapi.SendDocuments(m_host.Frame().m_hWnd, path, title);
    } catch (const std::bad_alloc&) {
        nResult = 5;
    } catch (const CFileException&) {
        nResult = 12;
    }
    // The temporary file is deleted whatever the outcome, once SendDocuments has returned or
    // failed.
    if (!tempFile.empty()) ::DeleteFileA(tempFile.c_str());
    UINT nId = 0;
    switch (nResult) {
    // A result of 0 reports nothing; every code the switch does not name falls to
    // IDS_MAPI_FAILURE.
    case 0: return;
    case 1: nId = IDS_MAPI_ABORT; break;
    case 3: nId = IDS_MAPI_LOGON; break;
    case 5: nId = IDS_MAPI_NOMEM; break;
    case 12: nId = IDS_MAPI_ATTACH; break;
    default: nId = IDS_MAPI_FAILURE; break;
    }
    m_host.Ask(MB_OK | MB_ICONEXCLAMATION, nId);
}
