/*
 * Keeps one heap copy of each distinct text in a binary search tree that is never rebalanced, so
 * equal texts give the same pointer. name_intern_counted checks a length-prefixed text against the
 * end of the data, then hands it to name_intern, which walks down and adds a node where the walk
 * ends. The pointers handed out belong to the nodes and die with them when the tree is freed.
 */
#include "core/names.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/fatal.h"
#include "platform/byte_order.h"

NameTree* name_tree_root = nullptr;

namespace {

// Start-up cannot go on without its names, so a failed allocation ends the
// program; the module and lines are the ones the allocation reports name.
NameTree* new_node(const char* text) {
    NameTree* node = static_cast<NameTree*>(std::malloc(sizeof(NameTree)));
    if (!node) alloc_failed("diruruvi", 384);
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (!copy) alloc_failed("diruruvi", 388);
    std::memcpy(copy, text, size);
    node->left = node->right = nullptr;
    node->text = copy;
    return node;
}

}  // namespace

const char* name_intern(NameTree* node, const char* text) {
    if (!text) return nullptr;
    if (!name_tree_root) {
        name_tree_root = new_node(text);
        return name_tree_root->text;
    }
    if (!node) node = name_tree_root;
    for (;;) {
        // The order is mirrored: a greater text goes left. With "B" at the root, "C" lands on the
        // left and "A" on the right, and any other walk by order has to follow suit.
        int order = std::strcmp(node->text, text);
        if (order == 0) return node->text;
        NameTree*& link = order < 0 ? node->left : node->right;
        if (!link) {
            link = new_node(text);
            return link->text;
        }
        node = link;
    }
}

const char* name_intern_counted(const uint8_t*& cursor, const uint8_t* end) {
    if (!cursor || !end || end < cursor || end - cursor < 2) return nullptr;
    const int16_t n = le_s16(cursor);
    if (n < 0 || n > 255) return nullptr;
    const uint8_t* text = cursor + 2;
    const std::ptrdiff_t available = end - text;
    if (available < n + 1) return nullptr;
    // The text runs to its zero byte, which has to fit the 256-byte buffer.
    const std::ptrdiff_t limit = available < 256 ? available : 256;
    const void* zero = std::memchr(text, 0, static_cast<size_t>(limit));
    if (!zero) return nullptr;
    const char* interned = name_intern(name_tree_root, reinterpret_cast<const char*>(text));
    // The step uses the stored length, not the place of the zero byte: n = 3 moves the cursor 2 +
    // 3 + 1 = 6 bytes.
    cursor = text + n + 1;
    return interned;
}

void name_tree_free(NameTree* node) {
    if (!node) return;
    name_tree_free(node->left);
    name_tree_free(node->right);
    std::free(node->text);
    std::free(node);
}

void name_tree_free_all() {
    name_tree_free(name_tree_root);
    name_tree_root = nullptr;
}
