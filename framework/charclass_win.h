// Loading the character classes of the system's active ANSI code page.
#pragma once

// Fills the table in use (framework/charclass.h) from the system's case mapping and letter test;
// once at start-up, before any path is lower-cased or compared.
void LoadSystemCharClasses();
