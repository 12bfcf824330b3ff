// ZENDL: the status bar library.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

extern "C" int WINAPI ZendlVersion() { return 1; }
