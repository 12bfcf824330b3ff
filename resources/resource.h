// Resource identifiers of Orbeld: menus, accelerators, dialogs, strings and commands.
// The numbers are fixed; other programs and the help file rely on them. Plain defines only,
// so the resource compiler and portable code can both include this file.
#pragma once

// Menus and accelerators
#define IDR_MENU_NOCHILD 3     // menu bar while no document window is open
#define IDR_MENU_CHILD 4       // menu bar with document windows
#define IDR_MENU_POPUP 5       // right-button popup of edit windows
#define IDR_ACCEL_MAIN 2
#define IDI_ORBELD 1
#define IDI_DOCUMENT 2

// Strings
#define IDS_APP_TITLE 100
#define IDS_MATCH_BRACE_NOT_FOUND 107
#define IDS_SAVE_BEFORE_CLOSING 109
#define IDS_CANNOT_FIND 110
#define IDS_UNTITLED 111
#define IDS_PRINT_DOCUMENT 112 // the spooler's name of a job, before the file name
#define IDS_CANNOT_PRINT 113
#define IDS_DEFAULT_MARGINS 200
#define IDS_DEFAULT_HEADER 201
#define IDS_DEFAULT_FOOTER 202
#define IDS_CANNOT_ACCESS_PRINTER 203
#define IDS_CANNOT_CREATE_PRINTER_FONT 204
#define IDS_DAY_NAMES 210
#define IDS_MONTH_NAMES 211
#define IDS_TOO_LARGE 115
#define IDS_OPEN_ELSEWHERE 116
#define IDS_STATUSBAR_FAILED 117
#define IDS_TOOLBAR_FAILED 118
#define IDS_SAVE_BEFORE_CONTINUING 120
#define IDS_NON_ANSI 122
#define IDS_BAD_LINE_ENDS 123
#define IDS_OUT_OF_MEMORY 127
#define IDS_FILE_STATISTICS 128
#define IDS_SWITCH_INS 129
#define IDS_SWITCH_OVR 130
#define IDS_SWITCH_EDIT 131
#define IDS_SWITCH_READ 132
#define IDS_SWITCH_CLEAN 133
#define IDS_SWITCH_MODIFIED 134
#define IDS_SELECT_INDENT 135
#define IDS_SWITCH_NOAUTOSAVE 136
#define IDS_SWITCH_AUTOSAVE 137
#define IDS_KEY_CAPS 138
#define IDS_KEY_NUM 139
#define IDS_RESTART_FROM_END 141
#define IDS_RESTART_FROM_START 142
#define IDS_REGEX_INVALID 143
#define IDS_REGEX_TOO_COMPLEX 144
#define IDS_REGEX_UNMATCHED_OPEN 145
#define IDS_REGEX_UNMATCHED_CLOSE 146
#define IDS_HELP_SYSMENU 156
#define IDS_HELP_WINDOWLIST 157
#define IDS_HELP_RECENTFILE 158
#define IDS_FILE_ERROR 160
#define IDS_FE_ACCESS_DENIED 161
#define IDS_FE_INVALID_FILE 162
#define IDS_FE_SHARING 163
#define IDS_FE_LOCK 164
#define IDS_FE_TOO_MANY_FILES 165
#define IDS_FE_NOT_FOUND 166
#define IDS_FE_BAD_PATH 167
#define IDS_FE_DISK_FULL 168
#define IDS_FE_DIR_FULL 169
#define IDS_FE_HARD_IO 170
#define IDS_FE_BAD_SEEK 171
#define IDS_FE_END_OF_FILE 172
#define IDS_FE_UNSPECIFIED 173
#define IDS_FE_EMPTY_FILE 174
#define IDS_CREATE_NEW 181
#define IDS_RELOAD 186
#define IDS_RELOAD_MODIFIED 197
#define IDS_OPEN_TITLE 187
#define IDS_SAVE_AS_TITLE 188
#define IDS_FILE_FILTERS 154
#define IDS_UNIMPLEMENTED 106
#define IDS_SECTIONS 300
#define IDS_ENVIRONMENTS 301
#define IDS_MAPI_NOMEM 400
#define IDS_MAPI_FAILURE 401
#define IDS_MAPI_LOGON 402
#define IDS_MAPI_ABORT 403
#define IDS_MAPI_ATTACH 404
#define IDS_NO_VIEW 900       // a file that only a read-only view could show
#define IDS_HELP_MISSING 901  // a help page that cannot be shown
#define IDS_BACKUP_FAILED 903 // the .BAK could not be made; the save went ahead
#define IDS_SEARCH_TOO_COMPLEX 904 // a match attempt gave up: neither a match nor "Cannot find"
#define IDS_OP_CANCELLED 126
#define IDS_GREP_TITLE 192         // the progress box and the results log of Global Search
#define IDS_GREP_CANNOT_READ 905   // a file of the set that could not be searched, as a log line
#define IDS_GREP_GAVE_UP 906       // a line the pattern was too complex to search, as a log line
#define IDS_GREP_TOTAL 907
#define IDS_ENV_GREP_FILES 524     // "GrepFiles", with its built-in defaults 28 strings apart
#define IDS_BUILTIN_TOOLS 657 // five strings per built-in tool: command, menu text, arguments, directory, flags
// File compare and Extract Strings
#define IDS_COMPARE_SELF 124
#define IDS_BINARY_FILTERS 149
#define IDS_CANNOT_OPEN 182
#define IDS_COMPARE_PROGRESS 190
#define IDS_COMPARE_TITLE 193
#define IDS_EXTRACT_TITLE 195
#define IDS_EXTRACT_PROGRESS 196
#define IDS_COMPARE_NO_NEWLINE 920  // follows a listed line that has no line end
#define IDS_COMPARE_SAVED_TITLE 921 // the log of Compare with Saved
#define IDS_EXTRACT_GAVE_UP 922     // a place the pattern was too complex to decide, as a log line

// Commands (also the ids of their status-line help strings)
#define ID_FILE_NEW 1001
#define ID_FILE_OPEN 1002
#define ID_FILE_MANAGE 1003
#define ID_FILE_SAVE 1004
#define ID_FILE_SAVE_AS 1005
#define ID_FILE_SAVE_ALL 1006
#define ID_FILE_PRINT 1007
#define ID_FILE_PRINT_SETUP 1008
#define ID_APP_EXIT 1009
#define ID_FILE_MAIL 1010
#define ID_FILE_MRU_SEPARATOR 1020
#define ID_FILE_MRU_FIRST 1021
#define ID_FILE_MRU_LAST 1026
#define ID_EDIT_UNDO 2001
#define ID_EDIT_REDO 2002
#define ID_EDIT_CUT 2003
#define ID_EDIT_COPY 2004
#define ID_EDIT_CUT_APPEND 2005
#define ID_EDIT_COPY_APPEND 2006
#define ID_EDIT_PASTE 2007
#define ID_EDIT_PASTE_FILE 2008
#define ID_EDIT_UPPER 2009
#define ID_EDIT_LOWER 2010
#define ID_EDIT_TOGGLE_CASE 2011
#define ID_EDIT_CAPITALIZE 2012
#define ID_EDIT_SHIFT_LEFT 2013
#define ID_EDIT_SHIFT_RIGHT 2014
#define ID_EDIT_TRANSPOSE 2015
#define ID_EDIT_JOIN_LINES 2016
#define ID_EDIT_WORD_FIRST 2017
#define ID_EDIT_WORD_LAST 2024
#define ID_SEARCH_FIND 3001
#define ID_SEARCH_FIND_NEXT 3002
#define ID_SEARCH_FIND_PREV 3003
#define ID_SEARCH_REPLACE 3004
#define ID_SEARCH_REPLACE_NEXT 3005
#define ID_SEARCH_GOTO_BOOKMARK 3006
#define ID_SEARCH_SET_BOOKMARK 3007
#define ID_SEARCH_GOTO_LINE 3008
#define ID_SEARCH_MATCH_BRACE 3009
#define ID_SEARCH_SELECT_BRACE 3010
#define ID_SEARCH_GLOBAL 3011
#define ID_OPT_OVERTYPE 4000
#define ID_OPT_MAINTAIN_INDENT 4001
#define ID_OPT_BLOCK_INDENT 4002
#define ID_OPT_READ_ONLY 4003
#define ID_OPT_MARK_CLEAN 4004
#define ID_OPT_HSCROLL 4005
#define ID_OPT_VSCROLL 4006
#define ID_OPT_FONT 4007
#define ID_OPT_GLOBAL_SETTINGS 4008
#define ID_PROJECT_SELECT 5000
#define ID_PROJECT_CONFIGURE 5001
#define ID_PROJECT_COMPILE 5002
#define ID_PROJECT_LINK 5004
#define ID_PROJECT_BUILD 5005
#define ID_PROJECT_BUILD_TARGET 5006
#define ID_PROJECT_DEBUG 5007
#define ID_PROJECT_TEST 5008
#define ID_PROJECT_VIEW_RESULTS 5009
#define ID_TOOLS_COMPARE 6000
#define ID_TOOLS_EXTRACT 6001
#define ID_TOOLS_SYSMETRICS 6002
#define ID_TOOLS_RUN 6003
#define ID_TOOLS_USER_FIRST 6004
#define ID_TOOLS_USER_LAST 6013
#define ID_TOOLS_COMPARE_SAVED 6030 // the edit window's text against its file on disk
#define ID_WINDOW_TILE_ACROSS 7000
#define ID_WINDOW_TILE_DOWN 7001
#define ID_WINDOW_CASCADE 7002
#define ID_WINDOW_ARRANGE 7003
#define ID_WINDOW_CLOSE_ALL 7004
#define ID_WINDOW_SELECTOR 7005
#define ID_HELP_CONTENTS 8001
#define ID_HELP_SEARCH 8002
#define ID_HELP_CONTEXT 8003
#define ID_HELP_SDK 8004
#define ID_HELP_ENVIRONMENT 8005
#define ID_HELP_FILE_STATS 8006
#define ID_APP_ABOUT 8007
#define ID_HELP_AT_CARET 8008

// Dialogs
#define IDD_GOTO_LINE 330
#define IDD_GREP 370
#define IDD_PROGRESS_BOX 390
#define IDD_COMPARE 380
#define IDD_EXTRACT 460
#define IDD_PRINTING 320 // the print job's progress, with Cancel
#define IDD_FILE_SAVE 1536 // extra controls of the save dialog
#define IDD_FILE_OPEN 1537 // and of the open dialog
#define IDD_REPLACE 1541   // the Replace dialog: the common one with a scope box
#define IDC_FIND_WHAT 1152
#define IDC_REPLACE_WITH 1153
#define IDC_WHOLE_WORD 1040
#define IDC_MATCH_CASE 1041
#define IDC_SCOPE_SELECTION 1042
#define IDC_REPLACE 1024
#define IDC_REPLACE_ALL 1025
#define IDC_FIND_HELP 1038

// Controls
#define IDC_GREP_TEXT 201
#define IDC_GREP_FILES 202
#define IDC_GREP_DIR 203
#define IDC_GREP_MATCH_CASE 261
#define IDC_GREP_WHOLE_WORD 262
#define IDC_GREP_LIST_LINES 263
#define IDC_GREP_SUBDIRS 264
#define IDC_GREP_DEFAULTS 251
#define IDC_GREP_BROWSE 252
#define IDC_HELP_BUTTON 259
#define IDC_READ_ONLY 1040
#define IDC_VIEW_HEX 1041
#define IDC_FORMAT_DOS 1056
#define IDC_FORMAT_UNIX 1057
#define IDC_FORMAT_MAC 1058
#define IDC_FORMAT_GROUP 1072
#define IDC_EDIT_CONTROL 3244
#define IDC_GOTO_NUMBER 201      // the line number, an edit made over the placeholder
#define IDC_GOTO_WHEEL 211       // the thumb wheel beside it
#define IDC_GOTO_PLACEHOLDER 221 // where the line number goes
#define IDC_PROGRESS_TEXT 221
#define IDC_COMPARE_FIRST 201
#define IDC_COMPARE_SECOND 202
#define IDC_COMPARE_DIR 221
#define IDC_COMPARE_BROWSE 251
#define IDC_EXTRACT_FILES 201
#define IDC_EXTRACT_PATTERN 202
#define IDC_EXTRACT_DIR 221
#define IDC_EXTRACT_BROWSE 251
#define IDC_PRINTING_FILE 221
#define IDC_PRINTING_DEVICE 222
#define IDC_PRINTING_PORT 223
