// Where the terrain engine finds its resource library, read from the game's
// ini file by pteReadIni: the primary path (home=), the alternate path (the
// cdrom= drive with the same directory) and the library's file name
// (ptefiles=). Both paths end in a backslash.
#pragma once

// The one line buffer of the ini reader and the pte.cfg readers.
extern char cfg_line[256];

extern char primary_pte_path[256];
extern char alternate_pte_path[256];
extern char pte_resource_file[13];

// Reads cdrom=, home= and ptefiles= from the ini file (in the current
// directory, else in the directory named by zarnhome) and builds the three
// texts. Every failure ends the program through pteFatalError.
void pteReadIni(const char* ini_name);
