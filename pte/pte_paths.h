// Where the terrain engine finds its resource library, read from the game's
// ini file by pteReadIni: the primary path (home=), the alternate path (the
// cdrom= drive with the same directory) and the library's file name
// (ptefiles=). Both paths end in a backslash.
#pragma once
#include <cstddef>

// The one line buffer of the ini reader and the pte.cfg readers.
extern char cfg_line[256];

extern char primary_pte_path[256];
extern char alternate_pte_path[256];
extern char pte_resource_file[13];

// Reads cdrom=, home= and ptefiles= from the ini file (in the current
// directory, else in the directory named by zarnhome) and builds the three
// texts. Every failure ends the program through pteFatalError.
void pteReadIni(const char* ini_name);

// Our own text helpers, shared by the ini reader and the pte.cfg readers.
// Copies (appends) text into a buffer of size bytes, cutting what does not fit.
void pte_copy_text(char* to, size_t size, const char* from);
void pte_append_text(char* buffer, size_t size, const char* text);
// base + "pte\\" + name + extension, held to 256 characters: where the
// engine's pictures, palettes and terrain files lie.
void pte_terrain_path(char (&path)[256], const char* base, const char* name, const char* extension);
// A line read from a host file without the CR before its line feed (or at
// its end), as a DOS text read gives it.
void pte_drop_cr(char* line);
// A key's value: the text after the line's first '=' (empty without one),
// cut as pte_cut_value cuts.
void pte_cfg_value(const char* line, char* out, size_t size);
// Ends a value at the line end and at the first space followed only by
// spaces and tabs.
void pte_cut_value(char* text);
