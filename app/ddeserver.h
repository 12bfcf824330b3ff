// The program's DDE service: "Orbeld" with topic "System", which takes [Open(name)] commands.
#pragma once

#include "core/fileref.h"
#include "framework/window.h"

#include <windows.h>
#include <functional>

class CDdeServer {
public:
    // server: the window that answers; open: hands a named file on, false when the request could not be made.
    CDdeServer(const CWindow& server, std::function<bool(const COpenRequest&)> open)
        : m_server(server), m_open(std::move(open)) {}
    ~CDdeServer() { Stop(); }
    CDdeServer(const CDdeServer&) = delete;
    CDdeServer& operator=(const CDdeServer&) = delete;

    // Adds the atoms the initiates are compared with; Stop deletes them.
    void Start();
    void Stop();
    // The DDE messages of the server window; false for any other message.
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);

private:
    void OnInitiate(HWND hClient, LPARAM lParam);
    void OnExecute(HWND hClient, LPARAM lParam);

    const CWindow& m_server; // brought to the front when it opened a file
    std::function<bool(const COpenRequest&)> m_open;
    ATOM m_atomApp = 0; // "Orbeld" and "System" for initiates
    ATOM m_atomTopic = 0;
};
