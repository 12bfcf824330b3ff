// Resource identifiers of the launcher. Plain defines, for the resource compiler and the code.
#pragma once

#define IDI_ORBELDX 1
#define IDM_ABOUT 100 // "&About Orbeldx..."

// Strings
#define IDS_ERROR_CAPTION 1
#define IDS_NO_KEY 2      // key, error code
#define IDS_WINEXEC 3     // result, command
#define IDS_UNAVAILABLE 4 // service
#define IDS_CONNECT 5     // DDEML error, service
