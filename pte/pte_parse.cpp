/*
 * Turns the configuration text into table records by walking the same lines twice. In the first
 * pass walk just counts headers; in the second it hands the file to a reader, which gathers key
 * lines into a local record, checks it and stores it at the next fill index. The two passes share
 * the fill indexes, the section counts and cfg_line, which every read overwrites, so text that
 * must outlive the next line has to be copied. The first pass resets the fill indexes and restores
 * the file position, so it has to run before the second, with the tables made in between.
 */
#include "pte/pte_parse.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pte/mem_files.h"
#include "pte/pte_config.h"
#include "pte/pte_fatal.h"
#include "pte/pte_log.h"
#include "pte/pte_paths.h"

namespace {

// Where pass 2 stores the next record of each table.
int32_t fill_planet = 0, fill_pplanet = 0, fill_climate = 0, fill_texture = 0, fill_object = 0,
        fill_foreign = 0;

// The next piece of a line (80 characters at most) into cfg_line, without
// the CR that a DOS-written file read from disk keeps; false at the end.
bool read_line(PteFile* file) {
    if (!pteFileGets(cfg_line, 81, file)) return false;
    pte_drop_cr(cfg_line);
    return true;
}

void cut_comment() {
    if (char* comment = std::strchr(cfg_line, ';')) *comment = 0;
}

// The brackets may stand anywhere and in either order, so a key line such as map=a[1] also counts
// as a header and ends its section.
bool is_header_line(const char* line) {
    return std::strchr(line, '[') && std::strchr(line, ']');
}

// Reads the key lines of a section, each given to on_line, up to the next
// header (the file is set back to its start: true) or the file's end (false).
template <class OnLine>
bool key_lines(PteFile* file, OnLine&& on_line) {
    for (;;) {
        int32_t position = 0;
        // Noted before each read so that the header can be handed back: walk must read it again to
        // open the next section, which would otherwise be lost.
        pteFileGetPos(file, &position);
        if (!read_line(file)) return false;
        if (cfg_line[0] == ';') continue;
        cut_comment();
        if (is_header_line(cfg_line)) {
            pteFileSetPos(file, &position);
            return true;
        }
        on_line(cfg_line);
    }
}

// The value of the line when it holds the key: its text after the first '='.
bool value_of(const char* line, const char* key, char (&value)[256]) {
    // Keys are passed with their '=' where one could begin another: "gbm=" does not match a
    // gbmpal= line, though "gbm" would.
    if (!std::strstr(line, key)) return false;
    pte_cfg_value(line, value, sizeof value);
    return true;
}

// A key found by its word alone: a value only when the line has a '='.
bool word_value(const char* line, const char* word, char (&value)[256]) {
    // Allows blanks before the '=', as in "site_tx = 5". The blank after it stays in the value,
    // which does no harm to numbers because pte_cfg_number skips it.
    return std::strstr(line, word) && std::strchr(line, '=') && value_of(line, word, value);
}

template <size_t N>
void set_text(char (&field)[N], const char* value) {
    pte_copy_text(field, N, value);
}

// Callers leave the record's count as it is, so the surplus entry is dropped and loading goes on.
void extra_entry(const char* section, const char* key) {
    pte_log_printf("$CFG$  %s: more %s entries than a record holds, ignored\n", section, key);
}

template <class T>
void store(T* table, int32_t count, int32_t& fill, const T& record) {
    // Both passes read the same lines, so the index stays within the count.
    if (table && fill < count) table[fill] = record;
    // Advances even when the record was dropped, so fill counts the sections read and not the
    // records stored.
    ++fill;
}

// Gives the first colour of a ramp. 32, 192, 160 and 224 are the bases 0x20, 0xC0, 0xA0 and 0xE0
// that pteColourMapImage adds its shades to. The comparison is case-sensitive, and an unknown word
// gives 0.
int32_t colour_word(const char* word) {
    static const struct {
        const char* word;
        int32_t start;
    } colours[] = {{"grey", 32}, {"green", 160}, {"brown", 192}, {"red", 64}, {"blue", 224}};
    for (const auto& c : colours)
        if (std::strcmp(word, c.word) == 0) return c.start;
    return 0;
}

void ReadPlanet(PteFile* file) {
    PlanetTypeRecord r{};
    bool type = false;
    const bool closed = key_lines(file, [&](const char* line) {
        char v[256];
        if (value_of(line, "type=", v)) set_text(r.type, v), type = true;
        if (value_of(line, "climate=", v)) {
            if (r.climate_count < PTE_MAX_CLIMATES)
                set_text(r.climates[r.climate_count++], v);
            else
                extra_entry("[planet]", "climate=");
        }
        if (value_of(line, "map=", v)) {
            if (r.map_count < PTE_MAX_MAPS)
                set_text(r.maps[r.map_count++], v);
            else
                extra_entry("[planet]", "map=");
        }
    });
    // Required keys are checked when another header ends the section. At the end of the file
    // key_lines returns false, and the record is stored as it stands.
    if (closed && (!type || r.climate_count == 0 || r.map_count == 0))
        pteFatalError("ReadPlanet(): required cfg entry missing");
    store(pte_planet_types, pte_planet_type_count, fill_planet, r);
}

// Splits "name,x,y" at its first two commas: "alpha,12,-7" gives the name alpha, x 12 (the number
// ends at the comma) and y -7. A name too long for its field is cut.
void read_mzone(PhysicalPlanetRecord& r, const char* value) {
    const char* first = std::strchr(value, ',');
    const char* second = first ? std::strchr(first + 1, ',') : nullptr;
    // Tested before the room check, so a malformed entry is fatal even when the list is full. The
    // lines below rely on pteFatalError not returning.
    if (!second) pteFatalError("ReadPPlanet() configuration error: invalid mzone");
    if (r.mzone_count >= PTE_MAX_MZONES) return extra_entry("[physical_planet]", "mzone=");
    PteMzone& z = r.mzones[r.mzone_count++];
    size_t n = size_t(first - value);
    if (n > sizeof z.name - 1) n = sizeof z.name - 1;
    std::memcpy(z.name, value, n);
    z.name[n] = 0;
    z.x = pte_cfg_number(first + 1);
    z.y = pte_cfg_number(second + 1);
}

void ReadPPlanet(PteFile* file) {
    PhysicalPlanetRecord r{};
    bool type = false, seed = false, fog = false, name = false, gbm = false, gbmpal = false,
         size = false, techlev = false, deflev = false;
    const bool closed = key_lines(file, [&](const char* line) {
        char v[256];
        if (value_of(line, "flags=", v)) {
            static const struct {
                const char* word;
                uint32_t bit;
            } flags[] = {{"floating_objects", PTE_FLOATING_OBJECTS},
                         {"no_naval_objects", PTE_NO_NAVAL_OBJECTS},
                         {"no_air_objects", PTE_NO_AIR_OBJECTS},
                         {"no_compound_objects", PTE_NO_COMPOUND_OBJECTS},
                         {"no_dynamic_objects", PTE_NO_DYNAMIC_OBJECTS}};
            // One flag word is taken per line, and several flags= lines add up in r.flags. A word
            // outside the table stops the program instead of being ignored.
            bool known = false;
            for (const auto& f : flags)
                if (std::strcmp(v, f.word) == 0) r.flags |= f.bit, known = true;
            if (!known) pteFatalError("ReadPPlanet() configuration error: invalid flag");
        }
        if (value_of(line, "type=", v)) set_text(r.type, v), type = true;
        if (value_of(line, "seed=", v)) r.seed = pte_cfg_number(v), seed = true;
        if (value_of(line, "sb_race=", v)) r.sb_race = pte_cfg_number(v);
        if (value_of(line, "fog=", v)) r.fog = pte_cfg_number(v), fog = true;
        if (value_of(line, "name=", v)) set_text(r.name, v), name = true;
        if (value_of(line, "gbm=", v)) set_text(r.gbm, v), gbm = true;
        if (value_of(line, "gbmpal=", v)) set_text(r.gbmpal, v), gbmpal = true;
        if (value_of(line, "size=", v)) r.size = pte_cfg_number(v), size = true;
        if (value_of(line, "techlev=", v)) r.techlev = pte_cfg_number(v), techlev = true;
        if (value_of(line, "deflev=", v)) r.deflev = pte_cfg_number(v), deflev = true;
        if (value_of(line, "mzone=", v)) read_mzone(r, v);
    });
    // The gbm defaults depend on how the section ended. Before another header, a missing gbm sets
    // both names to "default", replacing even a gbmpal that was given; at the end of the file it
    // becomes "gbm" with the "default" palette. A gbm without gbmpal is fatal only in the first
    // case.
    if (closed) {
        if (!type || !seed || !fog || !name || !size || !techlev || !deflev)
            pteFatalError("ReadPPlanet(): required cfg entry missing");
        if (gbm && !gbmpal) pteFatalError("ReadPPlanet(): required cfg entry missing (gbmpal)");
        if (!gbm) set_text(r.gbm, "default"), set_text(r.gbmpal, "default");
    } else if (!gbm) {
        set_text(r.gbm, "gbm");
        set_text(r.gbmpal, "default");
    }
    store(pte_pplanets, pte_pplanet_count, fill_pplanet, r);
}

void ReadClimate(PteFile* file) {
    ClimateRecord r{};
    // The entries point into r, so one loop can fill all seven fields. The size travels with the
    // pointer because sizeof on a char* would no longer give the field's length.
    struct Key {
        const char* word;
        char* field;
        size_t size;
        bool seen;
    } keys[] = {{"type", r.type, sizeof r.type, false},
                {"planet", r.planet, sizeof r.planet, false},
                {"palette", r.palette, sizeof r.palette, false},
                {"rock", r.rock, sizeof r.rock, false},
                {"soil", r.soil, sizeof r.soil, false},
                {"vegetation", r.vegetation, sizeof r.vegetation, false},
                {"water", r.water, sizeof r.water, false}};
    const bool closed = key_lines(file, [&](const char* line) {
        char v[256];
        for (Key& k : keys)
            if (word_value(line, k.word, v)) pte_copy_text(k.field, k.size, v), k.seen = true;
    });
    if (closed)
        for (const Key& k : keys)
            if (!k.seen) pteFatalError("ReadClimate(): required cfg entry missing");
    store(pte_climates, pte_climate_count, fill_climate, r);
}

void ReadTexture(PteFile* file) {
    TerrainTextureRecord r{};
    // These values stand when the section has no size= or scale= line; neither key is required.
    r.size = 6;
    r.scale = 1;
    bool name = false, base = false, mapto = false;
    const bool closed = key_lines(file, [&](const char* line) {
        char v[256];
        if (value_of(line, "id=", v)) r.id = uint16_t(pte_cfg_number(v));
        if (value_of(line, "size=", v)) r.size = pte_cfg_number(v);
        if (value_of(line, "scale=", v)) r.scale = pte_cfg_number(v);
        if (value_of(line, "name=", v)) {
            // The name is folded to lower case before it is stored, while transition= keeps its
            // case. The cast matters because tolower is undefined for negative char values.
            for (char* c = v; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
            set_text(r.name, v);
            name = true;
        }
        if (value_of(line, "transition=", v)) set_text(r.transition, v);
        if (value_of(line, "base=", v)) {
            base = true;
            // A pair is built over two lines: base= writes the open slot and mapto= completes it
            // and moves on. "base=32" then "mapto=green" gives base[0] 32, mapto[0] 160 and a
            // count of 1. The base= line must therefore come first, and a second base= before the
            // mapto= overwrites the first.
            if (r.mapping_count < PTE_MAX_PAIRS)
                r.base[r.mapping_count] = pte_cfg_number(v);
            else
                extra_entry("[texture]", "base=");
        }
        if (value_of(line, "mapto=", v)) {
            mapto = true;
            if (r.mapping_count < PTE_MAX_PAIRS)
                r.mapto[r.mapping_count++] = colour_word(v);
            else
                extra_entry("[texture]", "mapto=");
        }
    });
    if (closed && (!name || !base || !mapto))
        pteFatalError("ReadTexture(): required cfg entry missing");
    store(pte_textures, pte_texture_count, fill_texture, r);
}

// Up to nine numbers, each a leading signed decimal after blanks; the rest
// stay as they were.
void read_extents(int32_t (&extents)[9], const char* text) {
    const char* p = text;
    for (int32_t& e : extents) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* digits = p + (*p == '-' || *p == '+');
        if (!std::isdigit(static_cast<unsigned char>(*digits))) return;
        // The number is read from p, which still includes the sign, and p then moves past the
        // digits. "4 -12,7" sets 4 and -12 and stops at the comma, because only blanks and tabs
        // separate numbers.
        e = pte_cfg_number(p);
        p = digits;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
}

void ReadObject(PteFile* file) {
    ObjectDescriptor r{};
    // Marks an object without a site_tx line, since the zeroed record would otherwise show 0.
    r.site_tx = -1;
    bool type = false, obj_class = false, techlev = false, type_id = false, extents = false;
    const bool closed = key_lines(file, [&](const char* line) {
        char v[256];
        // Unlike in ReadPPlanet, a flag word other than no_autogen is passed over without an
        // error.
        if (value_of(line, "flags=", v) && std::strcmp(v, "no_autogen") == 0)
            r.flags |= PTE_NO_AUTOGEN;
        if (value_of(line, "type=", v)) set_text(r.type, v), type = true;
        if (value_of(line, "class=", v)) {
            set_text(r.obj_class, v);
            obj_class = true;
            // The per-class totals grow here, while the line is read, and not when the record is
            // stored. A class word missing from the table is kept in the record but counted
            // nowhere.
            for (int c = 0; c < PTE_CLASS_COUNT; ++c)
                if (std::strcmp(v, pte_class_words[c]) == 0) ++pte_class_count[c];
        }
        if (value_of(line, "techlev=", v)) r.techlev = pte_cfg_number(v), techlev = true;
        if (value_of(line, "altitude=", v)) r.altitude = pte_cfg_number(v);
        if (value_of(line, "sb_class=", v)) r.sb_class = pte_cfg_number(v);
        if (value_of(line, "sb_race=", v)) r.sb_race = pte_cfg_number(v);
        if (value_of(line, "sb_caste=", v)) r.sb_caste = pte_cfg_number(v);
        if (value_of(line, "sb_skill=", v)) r.sb_skill = pte_cfg_number(v);
        if (value_of(line, "type_id=", v)) r.type_id = pte_cfg_number(v), type_id = true;
        if (word_value(line, "site_tx", v)) r.site_tx = int16_t(pte_cfg_number(v));
        if (value_of(line, "extents=", v)) read_extents(r.extents, v), extents = true;
    });
    if (closed) {
        if (!type || !obj_class || !techlev)
            pteFatalError("ReadObject(): required cfg entry missing");
        // These two are logged and the record is still stored, whereas a missing type, class or
        // techlev above is fatal.
        if (!type_id || !extents)
            pte_log_printf("$CFG$  readobject() \"%s\" mandatory entry missing\n", r.type);
    }
    store(pte_objects, pte_object_count, fill_object, r);
}

void ReadForeignEntries(PteFile* file) {
    ForeignSection r{};
    // cfg_line still holds the header that walk read, and the name must be taken from it before
    // key_lines overwrites the buffer. "[sound]" gives sound; without a ']' after the first
    // character the name is empty.
    const char* end = std::strchr(cfg_line + 1, ']');
    size_t n = end ? size_t(end - (cfg_line + 1)) : 0;
    if (n > sizeof r.name - 1) n = sizeof r.name - 1;
    std::memcpy(r.name, cfg_line + 1, n);
    r.name[n] = 0;
    // Points at the link to fill next, first the section's head and then the last entry's next, so
    // entries keep their file order without a special case for the first.
    ForeignEntry** tail = &r.entries;
    key_lines(file, [&](const char* line) {
        if (!std::strchr(line, '=')) return;
        ForeignEntry* e = new (std::nothrow) ForeignEntry{};
        // The next read overwrites the line, so each entry owns a copy. It comes from malloc and
        // must go back through free, while the entry itself is released with delete.
        char* copy = static_cast<char*>(std::malloc(std::strlen(line) + 1));
        if (!e || !copy) pteFatalError("ReadForeignEntries() out of memory");
        std::strcpy(copy, line);
        pte_cut_value(copy);
        e->line = copy;
        *tail = e;
        tail = &e->next;
    });
    // Storing r hands the whole entry list to the table, so nothing is freed on this path.
    if (pte_foreign && fill_foreign < pte_foreign_count) {
        pte_foreign[fill_foreign++] = r;
        return;
    }
    // No room (the file changed between the passes): the entries go.
    for (ForeignEntry* e = r.entries; e;) {
        ForeignEntry* next = e->next;
        std::free(e->line);
        delete e;
        e = next;
    }
    ++fill_foreign;
}

// Takes the file name from the value of the line right after the [include] header: "file=planets"
// opens planets.cfg, and a name containing .cfg or .ini is used unchanged. Includes go one level
// deep, so an [include] inside an included file is fatal. The caller closes the file.
PteFile* open_include(PteFile* file, bool nested, const char* open_error) {
    if (nested || !read_line(file)) pteFatalError("Invalid [include] directive");
    cut_comment();
    // The 8 extra bytes leave room for the extension after a name of full length.
    char name[256 + 8];
    pte_cfg_value(cfg_line, name, 256);
    if (!std::strstr(name, ".cfg") && !std::strstr(name, ".ini"))
        pte_append_text(name, sizeof name, ".cfg");
    PteFile* included = pteFileOpen(name, "r");
    if (!included) pteFatalError("%s", open_error);
    return included;
}

// Both passes walk the lines alike; the first counts, the second reads.
void walk(PteFile* top, bool counting) {
    PteFile* included = nullptr;
    for (;;) {
        PteFile* file = included ? included : top;
        if (!read_line(file)) {
            // An included file that ends without "[end]" ends as at "[end]".
            if (!included) break;
            pteFileClose(included);
            included = nullptr;
            continue;
        }
        if (cfg_line[0] == ';') continue;
        cut_comment();
        // The known headers are tested before is_header_line, which would accept them too. The
        // opening bracket in the pattern keeps "[planet]" from matching "[physical_planet]".
        if (std::strstr(cfg_line, "[planet]")) {
            // The void cast gives both arms the same type, as the conditional needs. While
            // counting, the section's key lines are not consumed here; they come round the loop
            // and match nothing.
            counting ? void(++pte_planet_type_count) : ReadPlanet(file);
        } else if (std::strstr(cfg_line, "[physical_planet]")) {
            counting ? void(++pte_pplanet_count) : ReadPPlanet(file);
        } else if (std::strstr(cfg_line, "[climate]")) {
            counting ? void(++pte_climate_count) : ReadClimate(file);
        } else if (std::strstr(cfg_line, "[texture]")) {
            counting ? void(++pte_texture_count) : ReadTexture(file);
        } else if (std::strstr(cfg_line, "[object]")) {
            counting ? void(++pte_object_count) : ReadObject(file);
        } else if (std::strstr(cfg_line, "[include]")) {
            included = open_include(file, included != nullptr,
                                    counting ? "pteParseCfg1(): Cannot open included file"
                                             : "pteParseCfg2(): Cannot open included file");
        } else if (std::strstr(cfg_line, "[end]")) {
            // In the top file this ends the pass, and later lines are never read. In an included
            // file it returns to the top file just after the include's name line.
            if (!included) break;
            pteFileClose(included);
            included = nullptr;
        } else if (is_header_line(cfg_line)) {
            counting ? void(++pte_foreign_count) : ReadForeignEntries(file);
        }
    }
    if (included) pteFileClose(included);
}

}  // namespace

// Blanks and one sign may come first, and reading stops at the first non-digit: "12abc" gives 12,
// and text without digits gives 0.
int32_t pte_cfg_number(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        // Held at 2147483648, one above INT32_MAX, so that -2147483648 survives the negation; the
        // positive case is lowered afterwards. Holding it inside the loop also keeps a long run of
        // digits from overflowing 64 bits.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

void pteParseCfg1(PteFile* file) {
    fill_planet = fill_pplanet = fill_climate = fill_texture = fill_object = fill_foreign = 0;
    int32_t start = 0;
    pteFileGetPos(file, &start);
    // Adds to the section counts without clearing them first.
    walk(file, true);
    pteFileSetPos(file, &start);
}

// Reads on from the file's current position. A record whose table is missing or full is dropped.
void pteParseCfg2(PteFile* file) {
    walk(file, false);
}
