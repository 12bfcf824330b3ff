// Our own multi-line edit control: the messages, keys, mouse, caret, scrolling, clipboard and painting
// of the system EDIT control as edit windows use it, over a text model that stays fast for huge texts.
#pragma once

#include "core/syntaxsettings.h"
#include "text/syntax.h"

#include <windows.h>
#include <richedit.h> // EM_REDO, EM_CANREDO, EM_STOPGROUPTYPING and EM_GETTEXTRANGE, which the control answers as well

#include <cstdint>
#include <functional>
#include <string_view>

// Window class name; CreateWindowExA with it makes a control that answers as a multi-line EDIT does.
constexpr const char* EDIT_WINDOW_CLASS = "OrbeldEdit";

// Beyond the system EDIT's messages: the caret's position, which EM_GETSEL cannot tell (it gives the
// selection's ends in order, the caret at either).
constexpr UINT EM_QX_GETCARET = WM_APP + 0x40;

// Our control's own messages. EM_SETUTF8 (wParam TRUE or FALSE) says whether the text's bytes are
// UTF-8: it is then drawn as Unicode and the caret steps over whole characters; positions in every
// message stay byte offsets. EM_GETUTF8 answers it.
constexpr UINT EM_SETUTF8 = WM_USER + 0x140;
constexpr UINT EM_GETUTF8 = WM_USER + 0x141;
// The bound of the control's undo history in bytes of change records (wParam); EM_QX_GETUNDOBOUND answers it.
constexpr UINT EM_QX_SETUNDOBOUND = WM_USER + 0x150;
constexpr UINT EM_QX_GETUNDOBOUND = WM_USER + 0x151;
// Sent to the parent (WM_COMMAND) after a paste into code-page text put "?" for characters the code
// page lacks; outside the EN_ range, which the system control uses.
constexpr WORD EN_QX_PASTELOSS = 0x7001;

// Registers the class once per process; true when it is there afterwards.
bool RegisterEditWindowClass();

// Colours the control's text as nLang in the colours s gives (LANG_NONE: the text colour alone) and
// repaints it. The control keeps a copy of the colours.
void SetEditColouring(HWND hEdit, ELanguage nLang, const CSyntaxSettings& s);

// Called for each coloured line the control paints, after its lexer, to mark more classes (a search's
// matches); an empty function marks nothing.
using CEditHighlight = std::function<void(std::string_view line, std::uint8_t* pClasses)>;
void SetEditHighlight(HWND hEdit, CEditHighlight highlight);
