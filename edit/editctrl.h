// Our own multi-line edit control: the messages, keys, mouse, caret, scrolling, clipboard and painting
// of the system EDIT control as edit windows use it, over a text model that stays fast for huge texts.
#pragma once

#include <windows.h>

// Window class name; CreateWindowExA with it makes a control that answers as a multi-line EDIT does.
constexpr const char* EDIT_WINDOW_CLASS = "OrbeldEdit";

// Our control's own messages. EM_SETUTF8 (wParam TRUE or FALSE) says whether the text's bytes are
// UTF-8: it is then drawn as Unicode and the caret steps over whole characters; positions in every
// message stay byte offsets. EM_GETUTF8 answers it.
constexpr UINT EM_SETUTF8 = WM_USER + 0x140;
constexpr UINT EM_GETUTF8 = WM_USER + 0x141;

// Registers the class once per process; true when it is there afterwards.
bool RegisterEditWindowClass();
