// Editing commands that act on an edit control through its selection.
#pragma once

class CQxEdit;

// Shifts the lines of the selection by nColumns (negative: left) as one change, so one Undo
// restores them all; the selection follows its text.
void ShiftSelectedLines(CQxEdit& edit, int nColumns, int nTabSize);
