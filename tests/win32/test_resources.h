// Resource identifiers used only by the Win32 tests. Plain defines, for the resource compiler too.
#pragma once

#define IDD_TEST_DIALOG 9001
#define IDC_TEST_TEXT 201
