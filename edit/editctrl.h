// Our own multi-line edit control: the messages, keys, mouse, caret, scrolling, clipboard and painting
// of the system EDIT control as edit windows use it, over a text model that stays fast for huge texts.
#pragma once

#include <windows.h>
#include <richedit.h> // EM_REDO, EM_CANREDO and EM_STOPGROUPTYPING, which the control answers as well

// Window class name; CreateWindowExA with it makes a control that answers as a multi-line EDIT does.
constexpr const char* EDIT_WINDOW_CLASS = "OrbeldEdit";

// Beyond the system EDIT's messages: the caret's position, which EM_GETSEL cannot tell (it gives the
// selection's ends in order, the caret at either).
constexpr UINT EM_QX_GETCARET = WM_APP + 0x40;

// Registers the class once per process; true when it is there afterwards.
bool RegisterEditWindowClass();
