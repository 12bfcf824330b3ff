// Document windows as the program's decisions see them: the flag word, the list of windows, the
// opening rules and the questions asked while a file is read for editing. Portable: the windows
// are reached through CDocumentList, questions and files through the host.
#pragma once

#include "core/fileref.h"
#include "core/host.h"
#include "edit/textfile.h"

#include <cstdint>
#include <string>
#include <vector>

// Bits of a document window's flag word; bits 0 to 5 are the options kept across sessions.
enum : unsigned {
    CHILD_READ_ONLY = 0x0001,
    CHILD_HEX_VIEW = 0x0002,
    CHILD_HSCROLL = 0x0004,
    CHILD_VSCROLL = 0x0008,
    CHILD_MAINTAIN_INDENT = 0x0010,
    CHILD_BLOCK_INDENT = 0x0020,
    CHILD_FILE_WINDOW = 0x0040,
    CHILD_UNTITLED = 0x0080,
    CHILD_OVERTYPE = 0x0100,
    CHILD_MODIFIED = 0x0200,
    CHILD_OPTION_MASK = 0x003F,
};

// Options of a new window from the global settings, plus read-only and hex.
unsigned DefaultOptions(const CQxSettings& settings, bool bReadOnly, bool bHex);

class CDocument {
public:
    virtual ~CDocument() = default;
    // The window's title; for file windows the full lower-case path of the file.
    virtual std::string GetTitle() const = 0;
    virtual unsigned DocumentFlags() const = 0; // CHILD_ bits
};

// The document windows of the frame.
class CDocumentList {
public:
    virtual ~CDocumentList() = default;
    // Topmost first; icon titles are left out.
    virtual std::vector<CDocument*> Documents() = 0;
    // Makes the window active and brings it to the top.
    virtual void Activate(CDocument& doc) = 0;
    // Asks the window whether it may close (it may ask to save) and closes it; false when refused.
    virtual bool Close(CDocument& doc) = 0;
    // A new window for an existing file at a full path, with its file read; null when none opened.
    virtual CDocument* Create(const std::string& strPath, unsigned nOptions) = 0;
    // Moves a window to a 1-based line and column (column 0: the line's start), or an address,
    // which may lie past 4 GiB.
    virtual void GotoPosition(CDocument& doc, std::int64_t llLine, int nColumn) = 0;
};

// The first window (not an icon title) whose title is the path exactly, or null.
CDocument* FindFileWindow(CDocumentList& docs, const std::string& strFullPath);

// The opening rules: a window already showing the file is reused, or closed and opened again when
// the wanted mode differs (hex against text, read-write against read-only); a file that does not
// exist is offered for creation. The window, or null.
CDocument* OpenFileWindow(CHost& host, CDocumentList& docs, const std::string& strName, unsigned nOptions);

// The opening rules for a positioned request ("this file at this line, column or address"), as the
// command line, DDE, dropped files, the recent-file list, #include lines and results logs make it.
// A window already showing the file in the wanted view (text or hex) is reused whatever its
// read-only mode; otherwise the file is opened read-write (a hex view for an address), under the
// wait cursor with bWait. Then the window goes to the position.
CDocument* OpenAtPosition(CHost& host, CDocumentList& docs, const COpenRequest& req, bool bWait = true);

// What reading a file for editing came to.
enum class LoadOutcome {
    edit,    // the text is in strText
    refused, // an error was reported, or the user said no
    view,    // too large or not plain text: the user asked to see it read-only
};
// Reads a file for an edit window, asking the program's questions on the way: the file error
// report, the non-ANSI question, the line-end question and the too-large offer. nLimit is the
// largest text the window may take after conversion (it must stay below).
LoadOutcome LoadText(CHost& host, const std::string& strPath, std::size_t nLimit, std::string& strText,
                     LineEndFormat& nFormat);
