// Driving orbeld.exe from outside: starting it, finding its windows, waiting for it to end.
#pragma once

#include <windows.h>
#include <string>

// Directory of the test program, where orbeld.exe and the other deliverables are built too.
std::string BinDir();
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

class COrbeldProcess {
public:
    COrbeldProcess() = default;
    ~COrbeldProcess(); // ends a program that is still running
    COrbeldProcess(const COrbeldProcess&) = delete;
    COrbeldProcess& operator=(const COrbeldProcess&) = delete;

    // Starts orbeld.exe with the arguments and waits until its frame is visible.
    bool Start(const std::string& args, const std::string& workDir = {});
    HWND Frame() const { return m_hFrame; }
    DWORD ProcessId() const { return m_pi.dwProcessId; }
    // Waits for the program to end; its exit code, or STILL_ACTIVE after the timeout.
    DWORD WaitForExit(DWORD dwMillis = 15000);
    bool Running() const;

private:
    PROCESS_INFORMATION m_pi{};
    HWND m_hFrame = nullptr;
};

// The first visible top-level window of a process with that class, waiting up to the timeout.
HWND FindProcessWindow(DWORD dwProcessId, const char* pszClass, DWORD dwMillis);
