// Application base: one object per program, the message loop and the string table.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

class CWindow;

class CWinApp {
public:
    explicit CWinApp(const char* pszAppName);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    static CWinApp* GetApp() { return s_pApp; }

    // Start-up; false ends the program before the message loop.
    virtual bool InitInstance() { return true; }
    // Clean-up after the loop; the result is the process exit code.
    virtual int ExitInstance() { return m_nExitCode; }
    // Runs InitInstance, the message loop and ExitInstance.
    int Run(HINSTANCE hInstance, const char* pszCmdLine, int nCmdShow);
    // Pumps one message; false when WM_QUIT was taken.
    bool PumpMessage();
    bool PreTranslateMessage(MSG* pMsg);

    void AddModeless(CWindow* pWnd);
    void RemoveModeless(CWindow* pWnd);

    const char* m_pszAppName;       // caption of every message box
    HINSTANCE m_hInstance = nullptr;
    std::string m_strCmdLine;       // the command line after the program name
    int m_nCmdShow = SW_SHOWNORMAL;
    CWindow* m_pMainWnd = nullptr;

protected:
    int m_nExitCode = 0;

private:
    static CWinApp* s_pApp;
    std::vector<CWindow*> m_modeless; // modeless dialogs that need IsDialogMessage
};

// Loads a string of the program's string table; a missing string reads "*<id>*".
std::string LoadResString(UINT nId);
