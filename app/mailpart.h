// Mail: sends the active document window's file, or its text when the file is not saved as it
// stands, through the mail library.
#pragma once

#include "ui/winhost.h"

class CMapiLibrary;

class CMailCommand {
public:
    CMailCommand(CWinHost& host, CMapiLibrary& mapi) : m_host(host), m_mapi(mapi) {}
    CMailCommand(const CMailCommand&) = delete;
    CMailCommand& operator=(const CMailCommand&) = delete;

    // "Mail", enabled while the library is loaded; false for any other command.
    bool OnCmdMsg(UINT nID, CCmdUI* pUI);

private:
    void OnMail(UINT);
    void OnUpdateMail(CCmdUI* pUI);

    CWinHost& m_host;
    CMapiLibrary& m_mapi;
};
