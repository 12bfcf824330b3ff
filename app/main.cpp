// Entry point of Orbeld.
#include "app/qxapp.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR pszCmdLine, int nCmdShow) {
    CQxApp app;
    return app.Run(hInstance, pszCmdLine, nCmdShow);
}
