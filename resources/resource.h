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
#define IDS_HEX_FILE_INFO 125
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
#define IDS_HELP_MISSING 901  // a help page that cannot be shown
#define IDS_BACKUP_FAILED 903 // the .BAK could not be made; the save went ahead
#define IDS_SEARCH_TOO_COMPLEX 904 // a match attempt gave up: neither a match nor "Cannot find"
#define IDS_OP_CANCELLED 126
#define IDS_GREP_TITLE 192         // the progress box and the results log of Global Search
#define IDS_GREP_CANNOT_READ 905   // a file of the set that could not be searched, as a log line
#define IDS_GREP_GAVE_UP 906       // a line the pattern was too complex to search, as a log line
#define IDS_GREP_TOTAL 907
#define IDS_VIEW_CANNOT_PRINT 920   // Print in a read-only view
#define IDS_VIEW_COPY_TOO_LARGE 921 // a view's selection too large for the clipboard
#define IDS_BUILTIN_TOOLS 657 // five strings per built-in tool: command, menu text, arguments, directory, flags
// File compare and Extract Strings
#define IDS_COMPARE_SELF 124
#define IDS_BINARY_FILTERS 149
#define IDS_CANNOT_OPEN 182
#define IDS_COMPARE_PROGRESS 190
#define IDS_COMPARE_TITLE 193
#define IDS_EXTRACT_TITLE 195
#define IDS_EXTRACT_PROGRESS 196
#define IDS_COMPARE_NO_NEWLINE 923  // follows a listed line that has no line end
#define IDS_COMPARE_SAVED_TITLE 924 // the log of Compare with Saved
#define IDS_COMPARE_IGNORING 926    // a compare log's title with the options that were on
#define IDS_COMPARE_IGNORE_SPACE 927
#define IDS_COMPARE_IGNORE_BLANK 928
#define IDS_COMPARE_IGNORE_CASE 929
#define IDS_COMPARE_NO_MORE 860     // Next or Previous Difference found no block that way
#define IDS_EXTRACT_GAVE_UP 925     // a place the pattern was too complex to decide, as a log line

// Projects, project commands and user tools
#define IDS_LOADMODULE_FAILURE 119  // a program that could not be started, with the system's error
#define IDS_INVALID_EXE 121
#define IDS_PROGRAM_FILTER 148      // the file filter of Run's and the Tools dialog's Browse
#define IDS_PROJECT_LOG_TITLE 194
#define IDS_TASK_ERRORS 215
#define IDS_TASK_SUCCESS 216
#define IDS_KEY_PROJECT 302         // key names of section "Project"
#define IDS_KEY_ENVIRONMENT 303
#define IDS_KEY_TARGET 304
#define IDS_KEY_TEST_ARGS 305
#define IDS_KEY_DEBUG_BUILD 306
#define IDS_ENV_FIRST_KEY 500 // the 28 keys of an environment profile, 500 to 527
#define IDS_ENV_COMPILER 500
#define IDS_ENV_COMPILE_ARGS 501
#define IDS_ENV_COMPILE_RELEASE 502
#define IDS_ENV_COMPILE_DEBUG 503
#define IDS_ENV_LINKER 504
#define IDS_ENV_LINK_ARGS 505
#define IDS_ENV_LINK_RELEASE 506
#define IDS_ENV_LINK_DEBUG 507
#define IDS_ENV_LINK_OBJECTS 508
#define IDS_ENV_LINK_LIST_FILE 509
#define IDS_ENV_LINK_LIBS 510
#define IDS_ENV_LINK_LIBS_RELEASE 511
#define IDS_ENV_LINK_LIBS_DEBUG 512
#define IDS_ENV_LINK_DEFS_FILE 513
#define IDS_ENV_BUILDER 514
#define IDS_ENV_BUILD_ARGS 515
#define IDS_ENV_BUILD_RELEASE 516
#define IDS_ENV_BUILD_DEBUG 517
#define IDS_ENV_RC 518
#define IDS_ENV_RC_ARGS 519
#define IDS_ENV_RC_RELEASE 520
#define IDS_ENV_RC_DEBUG 521
#define IDS_ENV_DEBUGGER 522
#define IDS_ENV_FILE_FILTER 523
#define IDS_ENV_GREP_FILES 524
#define IDS_ENV_INCLUDE 525
#define IDS_ENV_HELP_SDK 526
#define IDS_ENV_HELP_ENV 527
#define IDS_QUOTE_IN_NAME 930       // a name with a double quote, refused on a command line
#define IDS_TOOL_IGNORE 931         // the reason of the Tools dialog's question about a missing program
#define IDS_HOST_ENVIRONMENT 940    // the name of the host's own tool chain, offered under Wine
#define IDS_HOST_DEFAULTS 941       // its built-in profile: "key=value" lines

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
#define ID_SEARCH_NEXT_DIFF 3012 // the next block of a comparison, in both files
#define ID_SEARCH_PREV_DIFF 3013
#define ID_OPT_OVERTYPE 4000
#define ID_OPT_MAINTAIN_INDENT 4001
#define ID_OPT_BLOCK_INDENT 4002
#define ID_OPT_READ_ONLY 4003
#define ID_OPT_MARK_CLEAN 4004
#define ID_OPT_HSCROLL 4005
#define ID_OPT_VSCROLL 4006
#define ID_OPT_FONT 4007
#define ID_OPT_GLOBAL_SETTINGS 4008
#define ID_OPT_FOLLOW 4009 // a text view follows its growing file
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
#define IDD_GOTO_ADDRESS 335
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
#define IDC_ENCODING_GROUP 1100    // Save As: the encoding the file is written in
#define IDC_ENCODING_ANSI 1101     // (in TextEncoding order)
#define IDC_ENCODING_UTF8 1102
#define IDC_ENCODING_UTF8_BOM 1103
#define IDC_EDIT_CONTROL 3244
#define IDC_GOTO_NUMBER 201      // the line number, an edit made over the placeholder
#define IDC_GOTO_WHEEL 211       // the thumb wheel beside it
#define IDC_GOTO_PLACEHOLDER 221 // where the line number goes
#define IDC_GOTO_ADDRESS 201     // the hex address of Goto Address
#define IDC_PROGRESS_TEXT 221
#define IDC_COMPARE_FIRST 201
#define IDC_COMPARE_SECOND 202
#define IDC_COMPARE_DIR 221
#define IDC_COMPARE_BROWSE 251
#define IDC_COMPARE_IGNORE_SPACE 203 // the options of the comparison
#define IDC_COMPARE_IGNORE_BLANK 204
#define IDC_COMPARE_IGNORE_CASE 205
#define IDC_EXTRACT_FILES 201
#define IDC_EXTRACT_PATTERN 202
#define IDC_EXTRACT_DIR 221
#define IDC_EXTRACT_BROWSE 251
#define IDC_PRINTING_FILE 221
#define IDC_PRINTING_DEVICE 222
#define IDC_PRINTING_PORT 223

// Project and tools dialogs and their controls
#define IDD_RUN 350
#define IDD_BUILD_TARGET 360
#define IDD_SELECT_PROJECT 440
#define IDD_CONFIGURE_PROJECT 450
#define IDD_TOOLS 490
#define IDD_TOOL_ARGUMENTS 492
#define IDC_PRJ_PATH 241            // Select Project: the path
#define IDC_PRJ_EXIT 251            // Select Project: "Exit Project"
#define IDC_CFG_DIR 221             // Configure: the project directory
#define IDC_CFG_TARGET 201
#define IDC_CFG_ARGS 202
#define IDC_CFG_OPTION 203
#define IDC_CFG_SETTING 204
#define IDC_CFG_DEBUG 261
#define IDC_CFG_ENVIRONMENT 241
#define IDC_CFG_LIST 231
#define IDC_CFG_SET 251
#define IDC_TOOL_LIST 231           // Tools dialog
#define IDC_TOOL_COMMAND 201
#define IDC_TOOL_MENU_TEXT 202
#define IDC_TOOL_ARGUMENTS 203
#define IDC_TOOL_INIT_DIR 204
#define IDC_TOOL_PROMPT 261
#define IDC_TOOL_MINIMIZED 262
#define IDC_TOOL_CAPTURE 263
#define IDC_TOOL_NEW 251
#define IDC_TOOL_DELETE 252
#define IDC_TOOL_UP 253
#define IDC_TOOL_DOWN 254
#define IDC_TOOLARGS_TEXT 201       // Tool Arguments
#define IDC_RUN_DIR 221             // Run
#define IDC_RUN_COMMAND 201
#define IDC_RUN_MINIMIZED 261
#define IDC_RUN_CAPTURE 262
#define IDC_RUN_BROWSE 251
#define IDC_TARGET_DIR 221          // Build Target
#define IDC_TARGET_TEXT 201
// Key bindings, Global Settings, Page Setup and File Open Filters
#define IDS_TAB_SIZE_RANGE 104
#define IDS_INDENT_SIZE_RANGE 105
#define IDS_MARGINS_INCHES 198
#define IDS_MARGINS_CM 199
#define IDS_INVALID_MARGIN 205
#define IDS_KEY_CLASH 970           // the key chosen in Key Bindings already serves a named command
#define IDS_KEY_CLASH_ID 971        // ... or one that cannot be rebound, by its number
#define IDD_GLOBAL_SETTINGS 430
#define IDD_PAGE_SETUP 470
#define IDD_KEY_BINDINGS 480
#define IDD_FILE_FILTERS 494
#define IDC_GS_SAVE_SETTINGS 261    // Global Settings: check boxes 261 to 276 in table order
#define IDC_GS_REMEMBER_EDITS 262
#define IDC_GS_STATUS_BAR 263
#define IDC_GS_TOOL_BAR 264
#define IDC_GS_CLOCK 265
#define IDC_GS_HSCROLL 266
#define IDC_GS_VSCROLL 267
#define IDC_GS_VISIBLE_ALERTS 268
#define IDC_GS_PROJECT 269
#define IDC_GS_MAKE_BAK 270
#define IDC_GS_CONFIRM_UPDATING 271
#define IDC_GS_SPACE_DELIMITS 272
#define IDC_GS_MAINTAIN_INDENT 273
#define IDC_GS_BLOCK_INDENT 274
#define IDC_GS_REPORT_MODIFIED 275
#define IDC_GS_COUNT_COLUMNS 276
#define IDC_GS_TAB 201              // the numeric fields, made over the placeholders
#define IDC_GS_INDENT 202
#define IDC_GS_TAB_PLACE 221
#define IDC_GS_INDENT_PLACE 222
#define IDC_GS_SCREEN_FONT 251
#define IDC_GS_PRINTER_FONT 252
#define IDC_GS_PAGE_SETUP 253
#define IDC_GS_KEY_BINDINGS 254
#define IDC_GS_TOOLS 255
#define IDC_GS_FILE_FILTERS 256
#define IDC_PS_HEADER 201           // Page Setup
#define IDC_PS_FOOTER 202
#define IDC_PS_LEFT 203
#define IDC_PS_RIGHT 204
#define IDC_PS_TOP 205
#define IDC_PS_BOTTOM 206
#define IDC_PS_MARGINS 221
#define IDC_KEY_COMMANDS 231        // Key Bindings
#define IDC_KEY_KEY 241
#define IDC_KEY_CONTROL 261
#define IDC_KEY_SHIFT 262
#define IDC_KEY_ALT 263
#define IDC_KEY_SET 251
#define IDC_KEY_CLASH 221
#define IDC_FF_LIST 231             // File Open Filters
#define IDC_FF_DESCRIPTION 201
#define IDC_FF_WILDCARDS 202
#define IDC_FF_NEW 251
#define IDC_FF_DELETE 252
#define IDC_FF_UP 253
#define IDC_FF_DOWN 254

// Window System Metrics and About; the metric descriptions are strings 0-23 and 28-42, each
// numbered by its GetSystemMetrics index.
#define IDS_SYSMETRIC_FIRST 0
#define IDS_APP_RELEASE 102         // the About box's release line
#define IDS_ABOUT_RESOURCES 980     // the About box's memory figures
#define IDS_ABOUT_BUILD 981         // the release line with the build's date and compiler
#define IDD_SYSMETRICS 340
#define IDC_SM_DESCRIPTION 221
#define IDC_SM_VALUE 222
#define IDC_SM_LIST 231
#define IDD_ABOUT 300
#define IDC_ABOUT_TITLE 221
#define IDC_ABOUT_VERSION 222
#define IDC_ABOUT_RESOURCES 227
#define IDC_ABOUT_GROUP 213

// ---- tool bar, window selector, Manage Files
#define IDB_TOOLBAR_MONO 50         // tool bar images: monochrome (also the source of disabled ones)
#define IDB_TOOLBAR_COLOUR 51       // and colour, pure blue transparent
#define ID_TOOLBAR_PROJECT_GAP 1    // the gap after the project buttons, removed by this id
#define IDS_MANAGE_DELETE 150
#define IDS_MANAGE_TOUCH 151
#define IDS_MANAGE_COPY 152
#define IDS_MANAGE_RENAME 153
#define IDS_MANAGE_REPLACE 180
#define IDS_MANAGE_INVALID_PATH 183
#define IDS_MANAGE_MULTIPLE 184
#define IDS_MANAGE_TO_ITSELF 185
#define IDS_MANAGE_SAME_DESTINATION 880
#define IDS_SELECTOR_TITLE 189
#define IDD_MANAGE_FILES 400
#define IDD_DELETE_TOUCH 410
#define IDD_COPY_RENAME 420
#define IDC_MANAGE_DIR 221          // Manage Files and its confirmations: the working directory
#define IDC_MANAGE_FILES 201        // the file list
#define IDC_MANAGE_TO 202           // Copy/Rename: the destination
#define IDC_MANAGE_LABEL 222        // Delete/Touch: the caption as label
#define IDC_MANAGE_COPY 251
#define IDC_MANAGE_DELETE 252
#define IDC_MANAGE_RENAME 253
#define IDC_MANAGE_TOUCH 254
#define IDC_MANAGE_BROWSE 255
#define IDC_COPYRENAME_BROWSE 251
#define IDC_SELECTOR_LIST 1

// ---- Compile without a tool; help that no program can show
#define IDS_NO_COMPILE_TOOL 672     // the profile names no compiler (or resource compiler) for the file
#define IDS_HELP_NO_VIEWER 673      // a help page no program shows: offered as text instead
#define IDS_HELP_FILE_NO_VIEWER 674 // a help file (".hlp") no program shows

// ---- The edit limit and the undo history
#define IDS_EDIT_LIMIT_REACHED 700 // a change would have grown an edit window's text past its limit

// ---- Syntax colouring: the class names in the Colouring dialog's list (in class order) and its texts
#define IDS_SYNTAX_CLASS_FIRST 740  // 740 to 758, one per class
#define IDS_SYNTAX_BAD_FILES 759    // the file table is malformed or names an unknown language
#define IDS_SYNTAX_SCHEME 760       // the list's note for a class left at the scheme's colour
#define IDD_COLOURING 496
#define IDC_GS_COLOURING 257        // Global Settings: opens the Colouring dialog
#define IDC_CO_ENABLED 201
#define IDC_CO_PRINT 202
#define IDC_CO_FILES 203
#define IDC_CO_CLASSES 204
#define IDC_CO_CHANGE 251
#define IDC_CO_DEFAULT 252
#define IDC_CO_RESET_ALL 253

// ---- UTF-8 text
#define IDS_ENCODING_ITEMS 780            // the status bar's encoding field: none, then each TextEncoding
#define IDS_REOPEN_ENCODING_MODIFIED 781  // reopening in the other encoding drops unsaved changes
#define IDS_SAVE_LOSES_CHARACTERS 790     // saving in the code page would turn characters into "?"
#define ID_FILE_REOPEN_ENCODING 2040      // reopens the file read as UTF-8, or in the code page

// ---- UTF-8 clipboard, results logs and views
#define IDS_PASTE_LOSES_CHARACTERS 791    // a paste into code-page text put "?" for characters
