/*
 * Codes frames into an SMK2 file in two passes. The first turns each frame into a list of symbols
 * and gathers the distinct values for each of four trees, which the whole video shares. The trees
 * are then built and written, and the second pass replaces each symbol with its code, so a value
 * has to be gathered before the trees are built. The output joins header, frame sizes, frame type
 * bytes, tree bits and frame records in that order.
 */
#include "tools/databuild/smk_writer.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/byte_order.h"

namespace databuild {
namespace {

enum { BLOCK_MONO = 0, BLOCK_FULL = 1, BLOCK_SKIP = 2, BLOCK_FILL = 3 };
// These index both used and trees in smk_build and set the order the trees are written in; the
// size words in the header follow the same order.
enum { TREE_MMAP = 0, TREE_MCLR = 1, TREE_FULL = 2, TREE_TYPE = 3 };
constexpr int HEADER_BYTES = 104;
// Run lengths by 6-bit index: 0 to 58 stand for index + 1, and 59 to 63 for 128 to 2048.
constexpr int RUN_TABLE[64] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  17,  18,  19,   20,  21, 22,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,  39,  40,  41,   42,  43, 44,
    45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 128, 256, 512, 1024, 2048};

// The format's bitstreams are read least significant bit first.
struct BitWriter {
    std::vector<uint8_t> bytes;
    int used = 0;  // bits of the last byte in use
    // Starts a fresh zero byte whenever used has wrapped to 0, so the unused high bits of the last
    // byte stay zero. put(1, 1) followed by put(5, 3) leaves the byte 0x0B.
    void put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= uint8_t(1u << used);
            used = (used + 1) & 7;
        }
    }
};

struct Code {
    uint32_t bits = 0;  // bit i: the branch taken at depth i (0 the first sub-tree)
    int length = 0;
};

// A balanced prefix tree over sorted distinct values.
struct Tree {
    std::vector<uint32_t> values;
    std::map<uint32_t, Code> codes;

    void build(const std::set<uint32_t>& used) {
        values.assign(used.begin(), used.end());
        codes.clear();
        assign(0, values.size(), Code{});
    }
    // Halves the range until one value is left, so the range must not start empty. Three values
    // get the codes 0, 10 and 11 in reading order, and a lone value gets a code of no bits.
    // write_byte_tree and write_leaves split at the same midpoint; a different split there would
    // make the codes disagree with the written tree.
    void assign(size_t lo, size_t hi, Code code) {
        if (hi - lo == 1) {
            codes[values[lo]] = code;
            return;
        }
        const size_t mid = lo + (hi - lo) / 2;
        Code left = code, right = code;
        ++left.length;
        right.bits |= 1u << code.length;
        ++right.length;
        assign(lo, mid, left);
        assign(mid, hi, right);
    }
    size_t entries() const { return values.empty() ? 0 : 2 * values.size() - 1; }
    void write_code(BitWriter& w, uint32_t value) const {
        const Code& c = codes.at(value);
        w.put(c.bits, c.length);
    }
};

// A byte tree always gets two leaves: a decoder may treat a lone leaf
// differently.
Tree byte_tree(std::set<uint32_t> used) {
    if (used.size() == 1) used.insert(*used.begin() == 0 ? 1u : 0u);
    Tree t;
    t.build(used);
    return t;
}

void write_byte_tree(BitWriter& w, const Tree& t, size_t lo, size_t hi) {
    if (hi - lo == 1) {
        w.put(0, 1);
        w.put(t.values[lo], 8);
        return;
    }
    const size_t mid = lo + (hi - lo) / 2;
    w.put(1, 1);
    write_byte_tree(w, t, lo, mid);
    write_byte_tree(w, t, mid, hi);
}

struct BigTree {
    Tree tree, low, high;
    uint32_t escapes[3] = {};
    bool present() const { return !tree.values.empty(); }
    // n leaves come with n - 1 inner nodes, and three more entries are counted on top: five values
    // give 4 * (9 + 3) = 48.
    uint32_t size_word() const { return present() ? uint32_t(4 * (tree.entries() + 3)) : 0; }

    void build(const std::set<uint32_t>& used) {
        if (used.empty()) return;
        tree.build(used);
        std::set<uint32_t> lows, highs;
        for (uint32_t v : used) {
            lows.insert(v & 0xFF);
            highs.insert(v >> 8);
        }
        low = byte_tree(lows);
        high = byte_tree(highs);
        // The three cache values are values the tree does not hold, so no
        // leaf is ever taken for a cache slot.
        int n = 0;
        // Takes the smallest unused values: a tree holding 0, 1 and 3 gets 2, 4 and 5.
        for (uint32_t v = 0; n < 3; ++v)
            if (!used.count(v)) escapes[n++] = v;
    }
    void write_leaves(BitWriter& w, size_t lo, size_t hi) const {
        if (hi - lo == 1) {
            const uint32_t v = tree.values[lo];
            w.put(0, 1);
            low.write_code(w, v & 0xFF);
            high.write_code(w, v >> 8);
            return;
        }
        const size_t mid = lo + (hi - lo) / 2;
        w.put(1, 1);
        write_leaves(w, lo, mid);
        write_leaves(w, mid, hi);
    }
    // An absent tree is a single 0 bit. Otherwise the low and high byte trees go first, because
    // the leaves are written in their codes.
    void write(BitWriter& w) const {
        if (!present()) {
            w.put(0, 1);
            return;
        }
        w.put(1, 1);
        for (const Tree* t : {&low, &high}) {
            w.put(1, 1);
            write_byte_tree(w, *t, 0, t->values.size());
            w.put(0, 1);
        }
        for (uint32_t e : escapes) w.put(e, 16);
        write_leaves(w, 0, tree.values.size());
        w.put(0, 1);
    }
};

struct Symbol {
    int tree;
    uint32_t value;
};

// The symbols of one frame's blocks in raster order.
std::vector<Symbol> frame_symbols(int width, int height, const uint8_t* pixels,
                                  const uint8_t* previous) {
    const int bw = width / 4, bh = height / 4;
    auto pixel = [&](const uint8_t* p, int b, int x, int y) {
        // Block b counts in raster order. With width 8, block 3 at x 1, y 2 lies in row 6, column
        // 5, which is index 53.
        return p[size_t((b / bw) * 4 + y) * width + (b % bw) * 4 + x];
    };
    struct Block {
        int type;
        uint32_t colour;  // fill
    };
    std::vector<Block> blocks(size_t(bw) * bh);
    for (int b = 0; b < bw * bh; ++b) {
        bool same = previous != nullptr;
        // Up to three distinct colours tell fill, mono and full apart.
        uint8_t colours[3] = {};
        int distinct = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint8_t v = pixel(pixels, b, x, y);
                bool known = false;
                for (int i = 0; i < distinct; ++i) known = known || colours[i] == v;
                if (!known && distinct < 3) colours[distinct++] = v;
                if (same && v != pixel(previous, b, x, y)) same = false;
            }
        // Skip is tested first, so an unchanged block of one colour becomes a skip, not a fill.
        // The first frame has no previous one and never skips.
        if (same)
            blocks[b] = {BLOCK_SKIP, 0};
        else if (distinct == 1)
            blocks[b] = {BLOCK_FILL, colours[0]};
        else if (distinct == 2)
            blocks[b] = {BLOCK_MONO, 0};
        else
            blocks[b] = {BLOCK_FULL, 0};
    }
    std::vector<Symbol> out;
    for (size_t b = 0; b < blocks.size();) {
        size_t end = b + 1;
        while (end < blocks.size() && blocks[end].type == blocks[b].type &&
               blocks[end].colour == blocks[b].colour)
            ++end;
        while (b < end) {
            // Picks the longest table run that fits; entry 0 is 1, so the search ends. A run of
            // 100 fill blocks of colour 5 goes out as 59 + 41, with the type symbols 1515 and
            // 1443.
            int index = 63;
            while (RUN_TABLE[index] > int(end - b)) --index;
            out.push_back({TREE_TYPE, uint32_t(blocks[b].type) | uint32_t(index) << 2 |
                                          blocks[b].colour << 8});
            for (int k = 0; k < RUN_TABLE[index]; ++k, ++b) {
                const int n = int(b);
                if (blocks[b].type == BLOCK_MONO) {
                    // The top left pixel sets lo, so bit 0 of the map stays clear and set bits
                    // mark the pixels of colour hi.
                    const uint8_t lo = pixel(pixels, n, 0, 0);
                    uint8_t hi = lo;
                    uint32_t map = 0;
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 4; ++x)
                            if (pixel(pixels, n, x, y) != lo) {
                                hi = pixel(pixels, n, x, y);
                                map |= 1u << (y * 4 + x);
                            }
                    out.push_back({TREE_MCLR, uint32_t(hi) << 8 | lo});
                    out.push_back({TREE_MMAP, map});
                } else if (blocks[b].type == BLOCK_FULL) {
                    for (int y = 0; y < 4; ++y) {
                        // The right-hand pixel pair of a row goes out before the left-hand pair,
                        // which makes eight symbols per block.
                        out.push_back({TREE_FULL, uint32_t(pixel(pixels, n, 2, y)) |
                                                      uint32_t(pixel(pixels, n, 3, y)) << 8});
                        out.push_back({TREE_FULL, uint32_t(pixel(pixels, n, 0, y)) |
                                                      uint32_t(pixel(pixels, n, 1, y)) << 8});
                    }
                }
            }
        }
    }
    return out;
}

}  // namespace

std::vector<uint8_t> smk_build(int width, int height, const std::vector<SmkFrame>& frames,
                               int frame_ms) {
    std::vector<std::vector<Symbol>> symbols;
    std::set<uint32_t> used[4];
    for (size_t f = 0; f < frames.size(); ++f) {
        symbols.push_back(frame_symbols(width, height, frames[f].pixels.data(),
                                        f ? frames[f - 1].pixels.data() : nullptr));
        for (const Symbol& s : symbols.back()) used[s.tree].insert(s.value);
    }
    BigTree trees[4];
    BitWriter tree_bits;
    for (int t = 0; t < 4; ++t) {
        trees[t].build(used[t]);
        trees[t].write(tree_bits);
    }

    std::vector<std::vector<uint8_t>> records;
    std::vector<uint8_t> types;
    std::vector<uint8_t> palette(768, 0);
    for (size_t f = 0; f < frames.size(); ++f) {
        std::vector<uint8_t> record;
        const std::vector<uint8_t>& given = frames[f].palette;
        // Frame 0 writes a palette in any case; a later one that equals the palette in force adds
        // nothing to the record.
        const bool new_palette = f == 0 || (given.size() == 768 && given != palette);
        if (given.size() == 768) palette = given;
        if (new_palette) {
            // Every entry written as a new one: three bytes below 0x40.
            record.push_back(0);
            for (uint8_t c : palette) record.push_back(c & 0x3F);
            while (record.size() % 4) record.push_back(0);
            // The size byte counts units of four, itself included: 1 + 768 bytes are padded to
            // 772, giving 193.
            record[0] = uint8_t(record.size() / 4);
        }
        BitWriter w;
        for (const Symbol& s : symbols[f]) trees[s.tree].tree.write_code(w, s.value);
        // When each tree used holds a single value, its codes have no bits and the writer stays
        // empty; one zero byte then stands for the block data.
        if (w.bytes.empty()) w.bytes.push_back(0);
        record.insert(record.end(), w.bytes.begin(), w.bytes.end());
        // The low two bits of a size word are flags.
        while (record.size() % 4) record.push_back(0);
        records.push_back(std::move(record));
        types.push_back(new_palette ? 1 : 0);
    }

    std::vector<uint8_t> out(HEADER_BYTES, 0);
    out[0] = 'S', out[1] = 'M', out[2] = 'K', out[3] = '2';
    put_le32(out.data() + 4, uint32_t(width));
    put_le32(out.data() + 8, uint32_t(height));
    put_le32(out.data() + 12, uint32_t(frames.size()));
    put_le32(out.data() + 16, uint32_t(frame_ms));
    put_le32(out.data() + 52, uint32_t(tree_bits.bytes.size()));
    put_le32(out.data() + 56, trees[TREE_MMAP].size_word());
    put_le32(out.data() + 60, trees[TREE_MCLR].size_word());
    put_le32(out.data() + 64, trees[TREE_FULL].size_word());
    put_le32(out.data() + 68, trees[TREE_TYPE].size_word());
    for (size_t f = 0; f < records.size(); ++f) {
        out.resize(out.size() + 4);
        // Bit 0: a key frame.
        put_le32(out.data() + out.size() - 4, uint32_t(records[f].size()) | (f == 0 ? 1u : 0u));
    }
    out.insert(out.end(), types.begin(), types.end());
    out.insert(out.end(), tree_bits.bytes.begin(), tree_bits.bytes.end());
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace databuild
