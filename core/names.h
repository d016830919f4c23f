// The interned-name tree: one stored copy of every region and route name
// read at start-up, so names are compared by pointer afterwards.
//
// A binary search tree ordered by case-sensitive comparison: "Sol" and "SOL"
// are two entries. Its root is name_tree_root, null while it is empty.
#pragma once
#include <cstdint>

struct NameTree {
    NameTree* left;
    NameTree* right;
    char* text;  // the node's own heap copy
};

extern NameTree* name_tree_root;

// The stored copy of text: found from node down (from the root when node is
// null), or added as a new node (the root when the tree is empty). Null for
// a null text. Running out of memory ends the program (alloc_failed).
const char* name_intern(NameTree* node, const char* text);

// Reads a counted text from file data: a signed 16-bit little-endian length
// n, then the characters and a zero byte. The text (up to its zero byte,
// at most 255 characters) is interned and cursor advances by 2 + n + 1.
// Returns null, leaving cursor where it was, when the data is bad: fewer
// than 2 + n + 1 bytes before end, n negative or above 255, or no zero byte
// before end or within 256 bytes. n = 0 gives the empty text. Callers report
// the file as bad.
const char* name_intern_counted(const uint8_t*& cursor, const uint8_t* end);

// Frees a subtree, texts included (post-order). Passing name_tree_root
// does not clear it; name_tree_free_all does both.
void name_tree_free(NameTree* node);
void name_tree_free_all();
