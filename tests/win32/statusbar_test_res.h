// String identifiers of the status bar tests' own string table.
#pragma once

#define IDS_TEST_NOTICE 215   // a notice the frame shows by identifier
#define IDS_TEST_MISSING 9999 // no such string
