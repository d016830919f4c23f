/*
 * Builds, extends and walks chains of placed objects on the in-memory image of an object file.
 * Creating or opening a file yields a PofFile and fills a header; appends change only those two,
 * and closing carries both to disk. Seeded generation and script placement both go through place
 * and ptePofAppend. Walks run only over the planet's file, pof_file with pof_header, and one at a
 * time, because the position and the returned object are shared statics.
 */
#include "pte/pte_pof.h"

#include <cctype>
#include <cstring>

#include "core/random.h"
#include "platform/files.h"
#include "pte/pte_config.h"
#include "pte/pte_fatal.h"
#include "pte/pte_files.h"
#include "pte/pte_game.h"
#include "pte/pte_log.h"
#include "pte/pte_paths.h"
#include "pte/pte_reload.h"
#include "pte/v3d/object_db.h"

namespace {

// The name ends at byte 25 and unused fills the 243 bytes up to 268. The two tables of 16 offsets
// take 64 bytes each, so the last one ends at 396, the header size.
const ImageField header_fields[] = {
    IMAGE_FIELD(PofHeader, magic, 0),   IMAGE_FIELD(PofHeader, version, 4),
    IMAGE_FIELD(PofHeader, closed, 8),  IMAGE_FIELD(PofHeader, next_id, 12),
    IMAGE_FIELD(PofHeader, name, 16),   IMAGE_FIELD(PofHeader, unused, 25),
    IMAGE_FIELD(PofHeader, first, 268), IMAGE_FIELD(PofHeader, last, 332),
};

const ImageField record_fields[] = {
    IMAGE_FIELD(PofRecord, x, 0),       IMAGE_FIELD(PofRecord, y, 4),
    IMAGE_FIELD(PofRecord, type_id, 8), IMAGE_FIELD(PofRecord, id, 12),
    IMAGE_FIELD(PofRecord, next, 16),   IMAGE_FIELD(PofRecord, previous, 20),
};

}  // namespace

IMAGE_LAYOUT(pof_header_layout, "PofHeader", POF_HEADER_SIZE, header_fields);
IMAGE_LAYOUT(pof_record_layout, "PofRecord", POF_RECORD_SIZE, record_fields);

// Null while no planet's file is open. pof_header belongs to it, and ptePofClose without a file
// works on this pair.
PofFile* pof_file = nullptr;
PofHeader pof_header;

namespace {

PofRecord walk_record;
int32_t walk_offset = 0;  // of walk_record; 0 once the chain has ended
// One image serves every record of a walk. A caller may change its x, y and id, as
// place_pof_objects does, because the next step reloads them from walk_record.
pteObject walk_image;
// Set while pteDoGlobalAg writes the planet's file: a fatal exit then must
// not mark the half-written file clean.
bool generating = false;

// 20.0 in 16.16, a provisional height: the record stores only x and y, and place_pof_objects works
// out the real one.
constexpr int32_t GROUND_Z = 0x140000;

std::string pof_path(const char* planet) {
    char path[256];
    path[0] = 0;
    pte_append_text(path, sizeof path, primary_pte_path);
    pte_append_text(path, sizeof path, "pof\\");
    pte_append_text(path, sizeof path, planet);
    // The extension is left off when ".pof" occurs anywhere in the name.
    if (!std::strstr(planet, ".pof")) pte_append_text(path, sizeof path, ".pof");
    return path;
}

// The header into the file's bytes, and the bytes whole onto the disk.
bool write_header(PofFile* f, const PofHeader* header) {
    // Only a newly created file is shorter than the header; records already behind it are left as
    // they are.
    if (f->bytes.size() < POF_HEADER_SIZE) f->bytes.resize(POF_HEADER_SIZE, 0);
    image_write(pof_header_layout, header, f->bytes.data());
    return plat_write_atomic(f->path.c_str(), f->bytes.data(), f->bytes.size());
}

// A record of the chain that can be read: inside the file, after the
// header, and after the record before it (records are only appended).
bool read_record(const PofFile* f, int32_t offset, int32_t after, PofRecord* record) {
    // Requiring each offset to lie beyond the last one keeps a damaged chain from looping for
    // ever. An offset of 0, meaning none, fails the header test.
    if (!f || offset < int32_t(POF_HEADER_SIZE) || offset <= after) return false;
    if (uint64_t(offset) + POF_RECORD_SIZE > f->bytes.size()) return false;
    image_read(pof_record_layout, record, f->bytes.data() + offset);
    return true;
}

void write_record(PofFile* f, int32_t offset, const PofRecord& record) {
    // An offset at the end grows the image by one record; an earlier offset overwrites in place,
    // which is how ptePofAppend links the previous record.
    if (f->bytes.size() < size_t(offset) + POF_RECORD_SIZE)
        f->bytes.resize(size_t(offset) + POF_RECORD_SIZE, 0);
    image_write(pof_record_layout, &record, f->bytes.data() + offset);
}

pteObject* fill_image(const char* finder, bool first) {
    ObjectDescriptor* d = pteFindObjectById(walk_record.type_id);
    if (!d) pteFatalError("%s(): could not retrieve object descriptor", finder);
    pte_copy_text(walk_image.name, sizeof walk_image.name, d->type);
    walk_image.descriptor = d;
    walk_image.id = walk_record.id;
    // Later steps set only x and y, so the rest of the frame, the height included, stays as the
    // caller left it.
    if (first) v3dInitializeFrame3D(&walk_image.frame, walk_record.x, walk_record.y, GROUND_Z);
    walk_image.frame.position[0] = walk_record.x;
    walk_image.frame.position[1] = walk_record.y;
    return &walk_image;
}

// Fills the descriptor's extents from its model when it has none.
void fetch_extents(ObjectDescriptor* d) {
    if (d->extents[6] != 0) return;
    const int32_t* e = v3dGetExtent3D(d->type);
    std::memcpy(d->extents, e, sizeof d->extents);
}

void place(ObjectDescriptor* d, int32_t map, int32_t column, int32_t row, int32_t id, PofFile* f,
           PofHeader* header) {
    pteObject o{};
    pte_copy_text(o.name, sizeof o.name, d->type);
    o.descriptor = d;
    o.id = id;
    // A cell is 8 units wide, 0x80000 in 16.16, so column 5 lies at 0x280000, or 40.0.
    v3dInitializeFrame3D(&o.frame, column * 0x80000, row * 0x80000, GROUND_Z);
    ptePofAppend(&o, map, f, header);
}

}  // namespace

// Writes an empty file marked open, so one that is never closed is refused by ptePofOpenFile.
// next_id is not set here; the caller must fill it in before closing. The caller owns the result
// and gives it to ptePofClose.
PofFile* ptePofCreateFile(const char* planet, PofHeader* header) {
    auto* f = new PofFile{pof_path(planet), {}};
    header->magic = PTE_MAGIC;
    header->version = 3;
    header->closed = 0;
    std::memset(header->name, 0, sizeof header->name);
    pte_copy_text(header->name, sizeof header->name, planet);
    std::memset(header->first, 0, sizeof header->first);
    std::memset(header->last, 0, sizeof header->last);
    if (!write_header(f, header)) {
        delete f;
        pteFatalError("ptePofCreateFile(): file open error");
    }
    return f;
}

PofFile* ptePofOpenFile(const char* planet, PofHeader* header) {
    auto* f = new PofFile{pof_path(planet), {}};
    // A file that cannot be written back is refused as one that cannot be
    // opened for update.
    if (!plat_file_read_all(f->path.c_str(), &f->bytes) || plat_file_read_only(f->path.c_str()) ||
        f->bytes.size() < POF_HEADER_SIZE) {
        delete f;
        return nullptr;
    }
    image_read(pof_header_layout, header, f->bytes.data());
    // The name comes straight from disk, so its end is forced before it is used as text.
    header->name[8] = 0;
    // This test comes before the version test, so an old file that was also left open gives null
    // and not a fatal error.
    if (header->closed != 1) {
        delete f;
        return nullptr;
    }
    if (header->version != 3) {
        delete f;
        pteFatalError("ptePofOpenFile(): Invalid .POF version, probably old file");
    }
    // The open mark goes to disk before any append, so a crash from here on leaves a file that the
    // next open refuses.
    header->closed = 0;
    if (!write_header(f, header)) {
        delete f;
        return nullptr;
    }
    return f;
}

void ptePofClose(PofFile* file, PofHeader* header) {
    if (!file) {
        if (!pof_file) return;
        // A file being generated stays marked open, so the next entry
        // generates it again.
        if (!generating) {
            pof_header.closed = 1;
            if (!write_header(pof_file, &pof_header))
                pte_log_printf("ptePofClose(): could not write %s\n", pof_file->path.c_str());
        }
        delete pof_file;
        pof_file = nullptr;
        return;
    }
    // Without a header the file is freed unwritten: its appended records are lost and the disk
    // copy stays marked open.
    if (header) {
        header->closed = 1;
        if (!write_header(file, header))
            pte_log_printf("ptePofClose(): could not write %s\n", file->path.c_str());
    }
    if (file == pof_file) pof_file = nullptr;
    delete file;
}

// Adds a record at the end of the map's chain, in memory only. In a fresh file the first record
// gets offset 396 and the second 420; if both belong to map 3, the first gets next 420, the second
// previous 396, and last[3] becomes 420. A bad map number or a null file is ignored.
void ptePofAppend(const pteObject* object, int32_t map, PofFile* file, PofHeader* header) {
    if (map < 0 || map >= POF_MAPS || !file) return;
    PofRecord r{};
    r.x = object->frame.position[0];
    r.y = object->frame.position[1];
    r.type_id = object->descriptor ? object->descriptor->type_id : 0;
    r.id = object->id;
    r.previous = header->last[map];
    const size_t end = file->bytes.size();
    // Offsets are signed 32-bit values, so the new record's end must still fit in one.
    if (end > size_t(INT32_MAX - int32_t(POF_RECORD_SIZE)))
        pteFatalError("ptePofAppend(): object file too long");
    const int32_t offset = int32_t(end);
    write_record(file, offset, r);
    header->last[map] = offset;
    PofRecord previous{};
    if (r.previous && read_record(file, r.previous, 0, &previous)) {
        previous.next = offset;
        write_record(file, r.previous, previous);
    } else {
        // Reached when the chain is empty (last is 0) or its last record cannot be read; the chain
        // then starts at the new record.
        header->first[map] = offset;
    }
}

pteObject* ptePofFindFirst(int32_t map) {
    // Cleared first, so that after a failed start ptePofFindNext returns null as well.
    walk_offset = 0;
    if (!pof_file || map < 0 || map >= POF_MAPS) return nullptr;
    const int32_t offset = pof_header.first[map];
    if (!read_record(pof_file, offset, 0, &walk_record)) return nullptr;
    walk_offset = offset;
    return fill_image("ptePofFindFirst", true);
}

// The argument is ignored: the walk goes on from walk_record, so a new ptePofFindFirst abandons
// the one before it.
pteObject* ptePofFindNext(pteObject*) {
    if (walk_offset == 0) return nullptr;
    const int32_t offset = walk_record.next;
    if (!read_record(pof_file, offset, walk_offset, &walk_record)) {
        walk_offset = 0;
        return nullptr;
    }
    walk_offset = offset;
    return fill_image("ptePofFindNext", false);
}

void pteDoGlobalAg(PhysicalPlanetRecord* planet) {
    ptePofClose(nullptr, nullptr);
    pof_file = ptePofCreateFile(planet->name, &pof_header);
    generating = true;
    // Seeding here makes the layout repeatable. It also depends on the order of the draws and
    // loops below and on the two class lists.
    game_srand(uint32_t(planet->seed));
    int32_t next_id = POF_FIRST_ID;
    pteLogPrint("---------------------------------------------------\n");
    pte_log_printf("Doing Global Planetary AutoGen for: %s\n", planet->name);
    pteLogPrint("---------------------------------------------------\n");
    const int32_t compounds = pte_class_count[PTE_CLASS_COMPOUND];
    const int32_t fleets = pte_class_count[PTE_CLASS_NFLEET];
    int turn = 1;
    ObjectDescriptor* pick = nullptr;
    for (int32_t map = 0; map < POF_MAPS; ++map)
        for (int32_t row = 5; row <= 249; ++row)
            for (int32_t column = 5; column <= 249; ++column) {
                // The draw comes first, so each cell uses one even when there are no compounds. A
                // deflev of 0 places nothing.
                if (game_rand() >= planet->deflev || compounds == 0) continue;
                // Three compounds are followed by one fleet. With no fleets the fourth turn
                // repeats the pick before it, which is set by then because the first turn takes a
                // compound.
                if (turn < 4)
                    pick = pte_class_list[PTE_CLASS_COMPOUND][pteRandom(compounds - 1)];
                else if (fleets > 0)
                    pick = pte_class_list[PTE_CLASS_NFLEET][pteRandom(fleets - 1)];
                turn = turn == 4 ? 1 : turn + 1;
                fetch_extents(pick);
                const int32_t id = next_id++;
                place(pick, map, column, row, id, pof_file, &pof_header);
                pte_log_printf("$AG$   Inserting POF object %s into map %d at %d,%d ID:%d\n",
                               pick->type, map, column, row, id);
            }
    pof_header.next_id = next_id;
    // Must be cleared before the close, which would otherwise leave the finished file marked open.
    generating = false;
    ptePofClose(nullptr, nullptr);
}

// Places count objects in the planet's file and returns the next free id, or 0 when an argument or
// the file is refused. A count of 0 draws 0 to 10; a negative one places nothing.
int32_t pteAutoGenObj(const char* planet, const char* object, int32_t map, int32_t count, int32_t x,
                      int32_t y) {
    if (map < 0 || map >= POF_MAPS) {
        pteLogPrint("$AG$: pteAutoGenObj(): invalid mapnum\n");
        return 0;
    }
    ObjectDescriptor* d = pteFindObjectByType(object);
    if (!d) {
        pteLogPrint("$AG$: pteAutoGenObj(): invalid object\n");
        return 0;
    }
    // Scripts name the region as the world keeps it, in capitals; the
    // physical planets are named in lower case.
    char name[17];
    pte_copy_text(name, sizeof name, planet);
    for (char* c = name; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
    PhysicalPlanetRecord* pp = pteFindPhysicalPlanet(name);
    if (!pp) {
        pteLogPrint("$AG$: pteAutoGenObj(): invalid planet\n");
        return 0;
    }
    PofHeader own{};
    PofHeader* header = &pof_header;
    PofFile* f = pof_file;
    // The header keeps 8 characters of the name.
    if (!f || std::strncmp(pof_header.name, pp->name, 8) != 0) {
        header = &own;
        f = ptePofOpenFile(pp->name, header);
        if (!f) {
            pteLogPrint("$AG$: pteAutoGenObj(): cannot open .pof\n");
            return 0;
        }
    }
    if (count == 0) count = pteRandom(10);
    auto clamp = [](int32_t v, int32_t high) { return v < 0 ? 0 : v > high ? high : v; };
    for (int32_t i = 0; i < count; ++i) {
        int32_t column, row;
        // Both coordinates 0 means anywhere on the map, not the corner cell.
        if (x == 0 && y == 0) {
            column = pteRandom(255);
            row = pteRandom(255);
        } else if (count == 1) {
            column = clamp(x, 255);
            row = clamp(y, 255);
        } else {
            // Several objects scatter over 0 to 5 cells beyond the given point. The clamp at 250
            // keeps the sum within 255: an x of 300 gives 250 to 255.
            column = pteRandom(5) + clamp(x, 250);
            row = pteRandom(5) + clamp(y, 250);
        }
        const int32_t id = header->next_id++;
        place(d, map, column, row, id, f, header);
        pte_log_printf("Inserting POF object %s into map %d at %d,%d ID:%d\n", d->type, map, column,
                       row, id);
    }
    // The planet's own file stays open, and its new records reach the disk when it is closed.
    if (f != pof_file) ptePofClose(f, header);
    return header->next_id;
}
