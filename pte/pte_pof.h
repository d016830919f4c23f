// Planetary object files (pof\<name>.pof): the objects placed on a physical
// planet at run time, generated once from the planet's seed (pteDoGlobalAg)
// and added to by the mission scripts (pteAutoGenObj). For each of the 16
// map numbers the file keeps a doubly linked chain of records in insertion
// order; records are only ever appended.
//
// File layout: the 396-byte header (pof_header_layout), then 24-byte records
// (pof_record_layout). Offsets count from the file's start; 0 is none.
//
// An open file is kept in memory and written whole (a temporary file renamed
// over the old one) each time its header is written: when it is created,
// when it is opened (marked open) and when it is closed (marked clean). A
// crash so leaves one of those versions, never a file cut part way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/record_image.h"

constexpr uint32_t POF_HEADER_SIZE = 396;
constexpr uint32_t POF_RECORD_SIZE = 24;
constexpr int POF_MAPS = 16;
constexpr int32_t POF_FIRST_ID = 10800;

struct PofHeader {
    uint32_t magic;
    int32_t version;  // 3
    int32_t closed;   // 1 when closed cleanly, 0 while open
    int32_t next_id;
    char name[9];
    uint8_t unused[243];
    int32_t first[POF_MAPS];
    int32_t last[POF_MAPS];
};
extern const ImageRecord pof_header_layout;

struct PofRecord {
    int32_t x;  // 16.16 map coordinates
    int32_t y;
    int32_t type_id;
    int32_t id;
    int32_t next;
    int32_t previous;
};
extern const ImageRecord pof_record_layout;

struct pteObject;
struct PhysicalPlanetRecord;

// An open object file: where it is written and its bytes as they stand.
struct PofFile {
    std::string path;  // DOS path
    std::vector<uint8_t> bytes;
};

// The planet's file while it is entered, and its header.
extern PofFile* pof_file;
extern PofHeader pof_header;

PofFile* ptePofCreateFile(const char* planet, PofHeader* header);
// The file opened for update and marked open, or null when it is missing,
// read-only or was not closed cleanly.
PofFile* ptePofOpenFile(const char* planet, PofHeader* header);
// With no file: closes the planet's file (when open). Otherwise closes the
// given file with the header. Closing marks the file clean and frees it.
void ptePofClose(PofFile* file, PofHeader* header);
void ptePofAppend(const pteObject* object, int32_t map, PofFile* file, PofHeader* header);
// The first (next) record of the map's chain in the planet's file as an
// object image, or null at the chain's end.
pteObject* ptePofFindFirst(int32_t map);
pteObject* ptePofFindNext(pteObject* previous);
// Generates the planet's file from its seed.
void pteDoGlobalAg(PhysicalPlanetRecord* planet);
