// Texts of the program's file dialog: the filter list and the selection as one line. Portable.
#pragma once

#include <string>

// The dialog's filter list from the "|"-separated form (description|pattern|...): bars become
// zero bytes and the list ends in two. nFilters is the number of description and pattern pairs.
std::string FilterList(std::string strBars, int& nFilters);

// The buffer of a selection ("dir\0name\0name\0\0", or one full name) as one line: for several
// files the directory and the names, for one file its full name; every part that holds a blank
// is quoted, so the line splits back into the same names.
std::string MultiSelectionText(const char* pBuffer);
