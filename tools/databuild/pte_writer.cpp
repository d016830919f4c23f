/*
 * Generates the terrain sample: configuration text, palettes, texture pictures, map files and one
 * planet picture. Library entries and loose files are built by two separate functions, and
 * add_terrain passes both to the sample data. The maps are made once, with heights first, then the
 * texture and colour layers derived from them, then objects that take their height from the map.
 * pte_file_build turns such a map into file bytes. The names in the configuration text and those
 * of the pictures must be kept in step by hand.
 */
#include "tools/databuild/pte_writer.h"

#include <cstdlib>
#include <cstring>

#include "platform/byte_order.h"
#include "pte/v3d/object_db.h"
#include "tools/databuild/model3d_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/planet_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

// No value holds a [climate] key word unless it is meant: each is looked for
// anywhere in a line. The seed line ends in blanks, which the reader drops.
const char* const SAMPLE_PTE_CFG =
    "; the terrain engine's configuration\r\n"
    ";\r\n"
    "[settings]\r\n"
    "detail=high\r\n"
    "motd=welcome aboard   \r\n"
    "\r\n"
    "[planet]\r\n"
    "type=terran\r\n"
    "climate=temperate\r\n"
    "climate=polar\r\n"
    "map=hills_a\r\n"
    "map=ridge_b\r\n"
    "map=lake_c\r\n"
    "map=plain_d\r\n"
    "\r\n"
    "[physical_planet]\r\n"
    "name=earths\r\n"
    "type=terran       ; the sample universe's planet surface\r\n"
    "size=2\r\n"
    "seed=1996   \r\n"
    "fog=2\r\n"
    "techlev=5\r\n"
    "deflev=200\r\n"
    "gbm=earthgbm\r\n"
    "gbmpal=earthgbm\r\n"
    "mzone=mzbase,1,0\r\n"
    "\r\n"
    "[physical_planet]\r\n"
    "name=default\r\n"
    "type=terran\r\n"
    "size=1\r\n"
    "seed=7\r\n"
    "fog=1\r\n"
    "techlev=3\r\n"
    "deflev=100\r\n"
    "flags=floating_objects\r\n"
    "\r\n"
    "[climate]\r\n"
    "type=temperate\r\n"
    "planet=terran\r\n"
    "palette=tempcol\r\n"
    "rock=stone\r\n"
    "soil=loam\r\n"
    "vegetation=grass\r\n"
    "water=lake\r\n"
    "\r\n"
    "[climate]\r\n"
    "type=polar\r\n"
    "planet=terran\r\n"
    "palette=polarcol\r\n"
    "rock=granite\r\n"
    "soil=tundra\r\n"
    "vegetation=moss\r\n"
    "water=ice\r\n"
    "\r\n"
    "[texture]\r\n"
    "name=stone\r\n"
    "transition=stn\r\n"
    "base=16\r\n"
    "mapto=grey\r\n"
    "[texture]\r\n"
    "name=loam\r\n"
    "transition=lom\r\n"
    "base=16\r\n"
    "mapto=brown\r\n"
    "[texture]\r\n"
    "name=grass\r\n"
    "transition=grs\r\n"
    "base=16\r\n"
    "mapto=green\r\n"
    "base=32\r\n"
    "mapto=brown\r\n"
    "[texture]\r\n"
    "name=lake\r\n"
    "base=16\r\n"
    "mapto=blue\r\n"
    "[texture]\r\n"
    "name=granite\r\n"
    "transition=grn\r\n"
    "base=16\r\n"
    "mapto=grey\r\n"
    "[texture]\r\n"
    "name=tundra\r\n"
    "transition=tun\r\n"
    "base=16\r\n"
    "mapto=brown\r\n"
    "[texture]\r\n"
    "name=moss\r\n"
    "transition=mos\r\n"
    "base=16\r\n"
    "mapto=green\r\n"
    "[texture]\r\n"
    "name=ice\r\n"
    "transition=ice\r\n"
    "base=16\r\n"
    "mapto=blue\r\n"
    "[texture]\r\n"
    "name=pad\r\n"
    "id=2048\r\n"
    "size=8\r\n"
    "base=16\r\n"
    "mapto=grey\r\n"
    "\r\n"
    "[include]\r\n"
    "file=pteobj\r\n"
    "[end]\r\n"
    "; nothing after the end is read\r\n"
    "[planet]\r\n";

// TOWER gives its extents; the others take theirs from the model.
const char* const SAMPLE_PTEOBJ_CFG =
    "; surface objects\r\n"
    "[object]\r\n"
    "type=TOWER\r\n"
    "class=static\r\n"
    "techlev=1\r\n"
    "type_id=1\r\n"
    "extents=-131072 131072 0 1310720 -131072 131072 262144 1310720 262144\r\n"
    "[object]\r\n"
    "type=BASE\r\n"
    "sb_class=2\r\n"
    "class=compound\r\n"
    "techlev=2\r\n"
    "type_id=2\r\n"
    "site_tx=682\r\n"
    "[object]\r\n"
    "type=BOAT\r\n"
    "class=nfleet\r\n"
    "techlev=2\r\n"
    "type_id=3\r\n"
    "[object]\r\n"
    "type=SKIFF\r\n"
    "class=naval\r\n"
    "techlev=3\r\n"
    "type_id=4\r\n"
    "[object]\r\n"
    "type=GLIDER\r\n"
    "class=airborne\r\n"
    "techlev=4\r\n"
    "altitude=500\r\n"
    "type_id=5\r\n"
    "[object]\r\n"
    "type=ROVER\r\n"
    "class=dynamic\r\n"
    "techlev=5\r\n"
    "type_id=6\r\n"
    "[end]\r\n";

// The file is the header, three layers at fixed offsets counted in PTE_CELLS (heights at 0, 16-bit
// ids at 1, colours at 3), the objects, and in version 3 the texture descriptors. An empty layer
// is written as zeros; one that is not empty must hold PTE_CELLS values, because its length is not
// checked.
std::vector<uint8_t> pte_file_build(const PteMapSpec& spec) {
    PteHeader header{};
    header.magic = PTE_MAGIC;
    header.version = spec.version;
    header.object_count = int32_t(spec.objects.size());
    // strncpy fills a short name up to 8 bytes with zeros; a name of exactly 8 characters gets no
    // terminator from this call.
    std::strncpy(header.map_name, spec.name.c_str(), 8);
    // Must use the same version test as the loop that writes the descriptors, or the count would
    // not match the data. Descriptors in a spec of another version are dropped without a message.
    header.ext_count = spec.version == 3 ? int32_t(spec.textures.size()) : 0;
    std::vector<uint8_t> out(PTE_HEADER_SIZE + PTE_LAYERS_SIZE);
    image_write(pte_header_layout, &header, out.data());
    uint8_t* at = out.data() + PTE_HEADER_SIZE;
    for (int i = 0; i < PTE_CELLS; ++i) {
        at[i] = spec.heights.empty() ? 0 : spec.heights[size_t(i)];
        put_le16(at + PTE_CELLS + 2 * i, spec.ids.empty() ? 0 : spec.ids[size_t(i)]);
        at[3 * PTE_CELLS + i] = spec.colours.empty() ? 0 : spec.colours[size_t(i)];
    }
    for (const pteObject& o : spec.objects) {
        uint8_t image[PTE_OBJECT_SIZE];
        image_write(pte_object_layout, &o, image);
        out.insert(out.end(), image, image + sizeof image);
    }
    if (spec.version == 3)
        for (const PteExtTexture& t : spec.textures) {
            uint8_t image[PTE_EXT_TEXTURE_SIZE];
            image_write(pte_ext_texture_layout, &t, image);
            out.insert(out.end(), image, image + sizeof image);
        }
    return out;
}

pteObject pte_sample_object(const char* name, int32_t column, int32_t row, int32_t id,
                            int32_t height_code) {
    pteObject o{};
    std::strncpy(o.name, name, 8);
    // Codes up to 15 are water and put the object at height 0; each code above adds 8192, so code
    // 30 gives 15 * 8192 = 122880.
    const int32_t z = height_code > 15 ? (height_code - 15) << 13 : 0;
    // A cell is 0x80000 units wide and 0x40000 is half of that, so the object stands in the
    // middle: column 1 gives 0xC0000.
    v3dInitializeFrame3D(&o.frame, (column << 19) + 0x40000, (row << 19) + 0x40000, z);
    o.id = id;
    o.race = 1;
    return o;
}

namespace {

// Ground kinds by height: water up to 15, then vegetation, soil and rock.
int32_t kind_of(uint8_t height) {
    // The numbers run against the height, from 3 for water to 0 for rock. texture_layer depends on
    // this order when it compares kinds, and uses the number as an index into its ramp table.
    if (height <= 15) return 3;
    if (height < 60) return 2;
    if (height < 120) return 1;
    return 0;
}

// Plain codes inside a kind, transition codes where kinds meet: an edge
// toward a neighbour of a lower kind takes the neighbour's kind.
void texture_layer(PteMapSpec& m) {
    m.ids.assign(PTE_CELLS, 0);
    m.colours.assign(PTE_CELLS, 0);
    // First colours of the 32-step ramps in terrain_palette, by kind: grey for rock, brown for
    // soil, green for vegetation, blue for water.
    static const int32_t ramp[4] = {32, 192, 160, 224};
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const size_t i = size_t(y) * 256 + size_t(x);
            const int32_t k = kind_of(m.heights[i]);
            auto edge = [&](int32_t nx, int32_t ny) {
                // Beyond the map's border a cell meets its own kind, which also keeps the height
                // lookup in range.
                if (nx < 0 || nx > 255 || ny < 0 || ny > 255) return k;
                const int32_t n = kind_of(m.heights[size_t(ny) * 256 + size_t(nx)]);
                return n < k ? n : k;
            };
            // The cell's kind sits above four 2-bit fields for the edges above, right, below and
            // left. Vegetation (2) with soil (1) only above it gives 512 + 64 + 32 + 8 + 2 = 618;
            // vegetation on all sides gives 682, the number BASE has as site_tx in
            // SAMPLE_PTEOBJ_CFG.
            const int32_t code = k << 8 | edge(x, y - 1) << 6 | edge(x + 1, y) << 4 |
                                 edge(x, y + 1) << 2 | edge(x - 1, y);
            m.ids[i] = uint16_t(code);
            const int32_t shade = m.heights[i] / 8;
            m.colours[i] = uint8_t(ramp[k] + (shade > 31 ? 31 : shade));
        }
}

// Climbs from 0 to half the period and falls back: with period 64, v = 32 gives 32, v = 40 gives
// 24 and v = 63 gives 1. v must not be negative, since % would then give a negative remainder.
int32_t triangle(int32_t v, int32_t period) {
    const int32_t p = v % period;
    return p < period / 2 ? p : period - p;
}

// height is a plain function pointer, so the lambdas given here cannot capture anything. It takes
// the column first and then the row, the reverse of PlanetPixel.
PteMapSpec make_map(const char* name, int32_t version, uint8_t (*height)(int32_t, int32_t)) {
    PteMapSpec m;
    m.name = name;
    m.version = version;
    m.heights.resize(PTE_CELLS);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) m.heights[size_t(y) * 256 + size_t(x)] = height(x, y);
    // Needs the finished height layer, because a cell's code also looks at the neighbours to its
    // right and below.
    texture_layer(m);
    return m;
}

// Ids count up from first_id in list order; the maps here start TOWER at 1 and BASE at 100, which
// keeps the two apart. Nothing is sorted, so the callers must list the cells, and order their
// calls, by row and then column.
void add_objects(PteMapSpec& m, const char* model, int32_t first_id,
                 std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    // Stored in cell order: rows, then columns.
    int32_t id = first_id;
    for (auto [column, row] : cells)
        m.objects.push_back(pte_sample_object(model, column, row, id++,
                                              m.heights[size_t(row) * 256 + size_t(column)]));
}

std::vector<PteMapSpec> make_maps() {
    std::vector<PteMapSpec> maps;
    // Heights run from 30 to 30 + 32 + 24 = 86, so the hills pass from vegetation into soil but
    // reach neither water nor rock.
    maps.push_back(make_map("hills_a", 3, [](int32_t x, int32_t y) {
        return uint8_t(30 + triangle(x, 64) + triangle(y, 48));
    }));
    // maps.back() is the map pushed just before, so the objects of a map have to be added before
    // the next push_back.
    add_objects(maps.back(), "TOWER", 1, {{20, 10}, {200, 10}, {40, 90}});
    add_objects(maps.back(), "BASE", 100, {{120, 130}});
    // A steep ridge across the middle; version 2 keeps no descriptors.
    maps.push_back(make_map("ridge_b", 2, [](int32_t x, int32_t) {
        const int32_t d = std::abs(x - 128);
        // The slope drops 10 a column from 230 at column 128: rock as far as d = 11 (120), soil as
        // far as d = 17 (60), vegetation beyond.
        return uint8_t(d < 20 ? 230 - d * 10 : 30);
    }));
    add_objects(maps.back(), "TOWER", 1, {{100, 50}, {101, 50}});
    // A lake in the middle (codes of 15 and below) and a landing pad.
    maps.push_back(make_map("lake_c", 3, [](int32_t x, int32_t y) {
        const int32_t dx = x - 128, dy = y - 128;
        // Outside the circle of radius 40 the codes run from 24 to 44, which is vegetation
        // throughout.
        return uint8_t(dx * dx + dy * dy < 40 * 40 ? 8 : 24 + triangle(x + y, 40));
    }));
    {
        // This reference lives only in the block, because the next push_back may move the maps and
        // leave it dangling.
        PteMapSpec& m = maps.back();
        PteExtTexture t{};
        for (int32_t row = 60; row < 64; ++row)
            for (int32_t column = 100; column < 104; ++column) {
                // Replaces the code from texture_layer, so it has to come after make_map. Packed
                // codes end at 3 * 341 = 1023 and cannot be mistaken for 2048, the id of "pad" in
                // SAMPLE_PTE_CFG.
                m.ids[size_t(row) * 256 + size_t(column)] = 2048;
                t.id = 2048;
                t.cell_key = row * 255 + column;
                // Each of the 4 by 4 cells shows its own 64 by 64 piece of the 256 by 256 pad
                // picture: column 103 covers u from 192 to 255. The corners go round from the top
                // left by way of the top right.
                const int32_t u = (column - 100) * 64, v = (row - 60) * 64, n = 64;
                const int32_t corners[8] = {u, v, u + n - 1, v, u + n - 1, v + n - 1, u, v + n - 1};
                std::memcpy(t.corners, corners, sizeof corners);
                m.textures.push_back(t);
            }
        add_objects(m, "BASE", 100, {{101, 61}});
        add_objects(m, "TOWER", 1, {{60, 200}, {61, 200}});
    }
    maps.push_back(make_map("plain_d", 3, [](int32_t x, int32_t y) {
        // The 9 by 9 cells from 101 to 109 have height 70 and count as soil; the plain around them
        // at 26 is vegetation.
        return uint8_t(x > 100 && x < 110 && y > 100 && y < 110 ? 70 : 26);
    }));
    maps.push_back(make_map("mzbase", 3, [](int32_t, int32_t) { return uint8_t(30); }));
    add_objects(maps.back(), "BASE", 100, {{127, 127}, {140, 127}});
    add_objects(maps.back(), "TOWER", 1, {{130, 140}});
    // The planet's one ocean tile.
    maps.push_back(make_map("omap_15", 3, [](int32_t, int32_t) { return uint8_t(8); }));
    return maps;
}

// The terminating zero is left out, so a library entry holds the text alone.
std::vector<uint8_t> bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// Texture pictures draw in colours 16 to 31 (and 32 to 47 where a second
// pair remaps them), which the [texture] pairs move onto the palette's
// ramps; colour 0 of an overlay is transparent.
std::vector<uint8_t> texture_picture(int side, bool second_pair) {
    std::vector<uint8_t> p(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Diagonal bands four pixels wide step through 16 to 31. With a second pair, alternate
            // 8-pixel squares move up by 16: at x = 8, y = 0 the shade 18 becomes 34.
            const int shade = 16 + ((x / 4 + y / 4) & 15);
            p[size_t(y) * size_t(side) + size_t(x)] =
                uint8_t(second_pair && ((x / 8 + y / 8) & 1) ? shade + 16 : shade);
        }
    return p;
}

std::vector<uint8_t> overlay_picture(int edge) {
    std::vector<uint8_t> p(64 * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Edges 0 to 3 are strips 12 pixels deep at the top, right, bottom and left, in the
            // order of the suffixes tn, rn, bn and ln in terrain_library_entries.
            const bool on = edge == 0 ? y < 12 : edge == 1 ? x >= 52 : edge == 2 ? y >= 52 : x < 12;
            if (on) p[size_t(y) * 64 + size_t(x)] = uint8_t(16 + ((x + y) & 15));
        }
    return p;
}

void add_terrain(SampleData& data) {
    // Library entries are only collected here and reach the disk once the contributors have run,
    // while the loose files below are written at once.
    for (const LibraryEntry& e : terrain_library_entries())
        data.add_named(PTE_RESOURCE_LIBRARY, e.name, e.data);
    for (const auto& [path, bytes] : terrain_loose_files()) data.write_file(path, bytes);
}

}  // namespace

std::vector<LibraryEntry> terrain_library_entries() {
    std::vector<LibraryEntry> out = {{"pte.cfg", bytes(SAMPLE_PTE_CFG)},
                                     {"pteobj.cfg", bytes(SAMPLE_PTEOBJ_CFG)},
                                     {"tempcol.pal", terrain_palette(false)},
                                     {"polarcol.pal", terrain_palette(true)}};
    // The pictures of both climates carry the temperate palette; the polar colours are found only
    // in polarcol.pal.
    const std::vector<uint8_t> palette = terrain_palette(false);
    // Only grass has two base and mapto pairs in SAMPLE_PTE_CFG, so it alone is drawn with the
    // second set of colours.
    for (const char* name : {"stone", "loam", "grass", "lake", "granite", "tundra", "moss", "ice"})
        out.push_back({std::string(name) + ".pcx",
                       pcx_build_8bit(64, 64, texture_picture(64, std::strcmp(name, "grass") == 0),
                                      palette)});
    out.push_back({"pad.pcx", pcx_build_8bit(256, 256, texture_picture(256, false), palette)});
    static const char* const suffixes[4] = {"tn", "rn", "bn", "ln"};
    // These are the transition values of SAMPLE_PTE_CFG. lake and pad have none there and get no
    // overlays.
    for (const char* transition : {"stn", "lom", "grs", "grn", "tun", "mos", "ice"})
        for (int edge = 0; edge < 4; ++edge)
            out.push_back({std::string(transition) + suffixes[edge] + ".pcx",
                           pcx_build_8bit(64, 64, overlay_picture(edge), palette)});
    return out;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> terrain_loose_files() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (const PteMapSpec& m : sample_pte_maps())
        out.push_back({"pte\\" + m.name + ".pte", pte_file_build(m)});
    // The planet "earths": land but for its tile (1, 1).
    out.push_back({"ste\\earthgbm.plt", plt_build([](int row, int column) {
                       // With the picture's 256 rows and 512 columns cut into two by two tiles
                       // counted from 0, tile (1, 1) is the lower right quarter.
                       return uint8_t(row >= 128 && column >= 256 ? 176 + (column & 15) : 100);
                   })});
    out.push_back({"ste\\earthgbm.pal", terrain_palette(false)});
    return out;
}

// The maps are built on the first call and kept for the rest of the run, so the returned reference
// stays valid.
const std::vector<PteMapSpec>& sample_pte_maps() {
    static const std::vector<PteMapSpec> maps = make_maps();
    return maps;
}

std::vector<uint8_t> terrain_palette(bool polar) {
    std::vector<uint8_t> p(768, 0);
    auto set = [&](int c, int r, int g, int b) {
        // Holds each channel to the 6-bit limit. The ramps below peak at 2 * 31 = 62, so the cut
        // matters only once a slope or pale is raised.
        p[size_t(c) * 3] = uint8_t(r > 63 ? 63 : r);
        p[size_t(c) * 3 + 1] = uint8_t(g > 63 ? 63 : g);
        p[size_t(c) * 3 + 2] = uint8_t(b > 63 ? 63 : b);
    };
    // In the ramps from 160 up, pale lifts only the weaker channels, which washes the colour out:
    // the brightest green goes from (15, 62, 15) to (31, 62, 31). The grey ramp ignores it.
    const int pale = polar ? 16 : 0;
    for (int i = 0; i < 16; ++i) set(16 + i, 2 * i + pale, i + pale, i + pale);
    for (int i = 0; i < 32; ++i) set(32 + i, 2 * i, 2 * i, 2 * i);
    for (int i = 0; i < 32; ++i) {
        set(160 + i, i / 2 + pale, 2 * i, i / 2 + pale);
        set(192 + i, 2 * i, i + i / 4 + pale, i / 2 + pale);
        set(224 + i, i / 3 + pale, i / 2 + pale, 2 * i);
    }
    return p;
}

DATABUILD_CONTRIBUTOR(terrain, 42, add_terrain);

}  // namespace databuild
