// ORBELDX: hands a file to a running Orbeld over DDE.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
