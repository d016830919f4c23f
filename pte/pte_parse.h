// The two passes over pte.cfg and the files it includes: the first counts
// the sections of each kind, the second fills the tables pteConfigure made
// with those counts.
//
// Grammar: lines of at most 80 characters (a longer line arrives in
// pieces); ';' starts a comment; a header is found anywhere in a line
// ("[planet]", "[physical_planet]", "[climate]", "[texture]", "[object]",
// "[include]", "[end]"), any other line with '[' and ']' opens a section of
// another name; every key of a section is looked for anywhere in each of its
// lines, and its value is the text after the line's first '='.
#pragma once
#include <cstddef>
#include <cstdint>

struct PteFile;

// Counts the sections and leaves the file where it was.
void pteParseCfg1(PteFile* file);
void pteParseCfg2(PteFile* file);

// Our own: the leading signed decimal number of a text, held to 32 bits.
int32_t pte_cfg_number(const char* text);
