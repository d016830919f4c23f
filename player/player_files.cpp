/*
 * Saves a player as a fixed-size scrambled image plus a stream of its objects, and builds the
 * player again from the two. Loading checks the image and opens the stream before it gives up the
 * old record, then creates empty lists and a crew and fills them. Locations are read before
 * components and crew, since both find their location by id. Saving first runs the tick on to
 * substep 0 and makes both bodies in memory before a file is written.
 */
#include "player/player_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/paths.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/location.h"
#include "player/player_error.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/setup_file.h"
#include "player/ship_layout.h"
#include "shell/handover.h"

namespace {

// In the location section a word is an id or one of these marks, told apart by value alone, so
// neither may become a valid location id.
constexpr int16_t LINK_MARK = 9998;
constexpr int16_t LOCATIONS_END = 9999;
// The image holds 53 ship components, and 16, 12 and 14 in each of four interceptors, shuttles and
// ATVs: 53 + 64 + 48 + 56 = 221.
constexpr int COMPONENT_SLOTS = 221;

std::string player_path(const char* stem, const char* extension) {
    return std::string(home_dir ? home_dir : ".") + "\\" + stem + extension;
}
std::string slot_stem(int32_t slot) {
    return "PLAYER" + std::to_string(slot);
}

// The .CML being read by player_load, named when one of its section
// markers is bad; empty for lists read from another stream.
std::string lists_file;

[[noreturn]] void lists_error(const char* what) {
    player_internal_error_in(lists_file.empty() ? nullptr : lists_file.c_str(), what);
}

bool put16(FILE* s, int16_t v) {
    uint8_t b[2];
    put_le16(b, static_cast<uint16_t>(v));
    return std::fwrite(b, 1, 2, s) == 2;
}
bool get16(FILE* s, int16_t* v) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, s) != 2) return false;
    *v = le_s16(b);
    return true;
}

// Only the pair of message 9999 and speaker 255 marks an entry to drop; either value alone is
// kept. Entries without text are dropped too, so a reloaded log can be shorter.
bool comm_entry_kept(const CommLogEntry* e) {
    return !(e->message == 9999 && e->speaker == 255) && e->text;
}

// The whole of a stream, from its start.
bool stream_bytes(FILE* f, std::vector<uint8_t>* out) {
    // The stream was just written, and C requires a flush or a seek before the same stream may be
    // read.
    if (std::fflush(f) != 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
    out->resize(static_cast<size_t>(size));
    return size == 0 || std::fread(out->data(), 1, out->size(), f) == out->size();
}

// Both files of a player, .CML then .CMD; the old pair stays when
// either cannot be written.
void player_write_pair(PLAYER* p, const char* stem) {
    std::vector<uint8_t> lists;
    // A failure here returns before any file is touched, and the caller is not told.
    if (!player_lists_bytes(p, &lists)) return;
    std::vector<uint8_t> image(PLAYER_IMAGE_SIZE);
    player_image_write(p, image.data());
    // The image was made before its sum was known. The check puts the sum into the image, and this
    // line brings the record into step.
    p->checksum = player_image_check(image.data(), 1);
    plat_write_atomic_pair(player_path(stem, ".CML").c_str(), lists.data(), lists.size(),
                           player_path(stem, ".CMD").c_str(), image.data(), image.size());
}

bool read_locations(PLAYER* p, FILE* s) {
    for (;;) {
        int16_t v;
        if (!get16(s, &v)) return false;  // the crew must follow
        if (v == LOCATIONS_END) break;
        const uint16_t have = p->locations->count();
        if (v == LINK_MARK) {
            int16_t a, b;
            if (!get16(s, &a) || !get16(s, &b)) return false;
            Location* from = player_location(p, a);
            Location* to = player_location(p, b);
            // A link can only name locations already read. It adds one direction, so a way back
            // needs a link of its own.
            if (!from || !to) return false;
            from->neighbours.append(to);
            continue;
        }
        // Position n holds id n: the ids come in order.
        if (v != have || v >= LOCATION_COUNT) return false;
        Location* loc = player_make_location(p, v);
        if (!loc) return false;
        if (!location_read(loc, s) || loc->id != v) {
            // The location is not in the list yet, so nothing else would free it.
            delete loc;
            return false;
        }
        p->locations->append(loc);
    }
    return p->locations->count() == LOCATION_COUNT;
}

bool attach_components(PLAYER* p) {
    for (int slot = 0; slot < COMPONENT_SLOTS; ++slot) {
        ComponentStatus* c = component_of_slot(p, slot);
        if (!c) continue;
        // These links are addresses inside this very record, so they are made anew on every load.
        // This comes before the location test because a component without a location needs its
        // link as well.
        if (slot == 5) component_set_power_link(c, &p->power_allocation[2]);
        if (slot == 14) component_set_power_link(c, &p->power_allocation[1]);
        if (c->location_id == -1) continue;
        Location* loc = player_location(p, c->location_id);
        if (!loc) return false;
        location_attach_component(loc, c);
    }
    return true;
}

bool read_crew(PLAYER* p, FILE* s) {
    for (int place = 0; place < ROSTER_PLACES; ++place) {
        CrewMember* m = p->roster[place];
        if (!m || !m->read(s)) return false;
        // Only the location id is usable after reading; the pointers stay null until the id has
        // been looked up.
        m->current_location = m->destination = nullptr;
        if (m->current_location_id == -1) {
            crew_clear_location(m);
            continue;
        }
        Location* loc = player_location(p, m->current_location_id);
        if (!loc) return false;
        location_add_person(loc, m);
        crew_go_to_location(m, -1);
    }
    return true;
}

}  // namespace

uint32_t player_image_check(uint8_t* image, int32_t mode) {
    if (mode == 1) {
        const uint32_t sum = scramble_record(image, PLAYER_IMAGE_SIZE, 1, 0);
        put_le32(image + PLAYER_IMAGE_BODY, sum);
        return sum;
    }
    return scramble_record(image, PLAYER_IMAGE_SIZE, 0, le_u32(image + PLAYER_IMAGE_BODY));
}

bool player_write_lists(PLAYER* p, FILE* s) {
    bool ok = true;
    if (p->comm_log)
        for (uint16_t i = 0; i < p->comm_log->count(); ++i) {
            const CommLogEntry* e = p->comm_log->nth(i);
            if (!comm_entry_kept(e)) continue;
            // `ok` stands last so that writing goes on after a failure while the failure is kept
            // for the result.
            ok = std::fputc('~', s) != EOF && comm_entry_write(e, s) && ok;
        }
    ok = std::fputc('#', s) != EOF && ok;
    if (p->checklist)
        for (uint16_t i = 0; i < p->checklist->count(); ++i)
            ok = std::fputc('~', s) != EOF && checklist_entry_write(p->checklist->nth(i), s) && ok;
    ok = std::fputc('#', s) != EOF && ok;
    if (p->locations) {
        // All locations are written before the first link, because the reader must find both ends
        // of a link.
        for (uint16_t i = 0; i < p->locations->count(); ++i) {
            const Location* loc = p->locations->nth(i);
            ok = put16(s, loc->id) && location_write(loc, s) && ok;
        }
        for (uint16_t i = 0; i < p->locations->count(); ++i)
            ok = location_write_links(p->locations->nth(i), s) && ok;
    }
    ok = put16(s, LOCATIONS_END) && ok;
    for (CrewMember* m : p->roster) ok = m && m->write(s) && ok;
    return ok;
}

int32_t player_read_lists(PLAYER* p, FILE* s) {
    for (;;) {
        const int c = std::fgetc(s);
        // An end of file also closes the section, but the load still fails, since read_locations
        // then finds no word to read.
        if (c == EOF || c == '#') break;
        if (c != '~') lists_error("error loading COMLST");
        auto* e = new CommLogEntry();
        if (!comm_entry_read(e, s)) {
            delete e;
            return 1;
        }
        p->comm_log->append(e);
    }
    for (;;) {
        const int c = std::fgetc(s);
        if (c == EOF || c == '#') break;
        if (c != '~') lists_error("error loading CHKLST");
        auto* e = new ChecklistEntry();
        if (!checklist_entry_read(e, s)) {
            delete e;
            return 1;
        }
        p->checklist->append(e);
    }
    // The order matters: components and crew are attached to locations that must exist by then. A
    // failure leaves the record partly filled.
    if (!read_locations(p, s) || !attach_components(p) || !read_crew(p, s)) return 1;
    return 0;
}

bool player_lists_bytes(PLAYER* p, std::vector<uint8_t>* out) {
    FILE* body = std::tmpfile();
    if (!body) return false;
    const bool ok = player_write_lists(p, body) && stream_bytes(body, out);
    std::fclose(body);
    return ok;
}

int32_t player_read_lists_bytes(PLAYER* p, const uint8_t* data, size_t length, size_t* used) {
    FILE* body = std::tmpfile();
    if (!body) return 1;
    int32_t result = 1;
    if ((length == 0 || std::fwrite(data, 1, length, body) == length) && std::fflush(body) == 0 &&
        std::fseek(body, 0, SEEK_SET) == 0) {
        result = player_read_lists(p, body);
        const long at = std::ftell(body);
        // The position tells the caller where data after the body begins.
        if (at < 0 || static_cast<size_t>(at) > length)
            result = 1;
        else
            *used = static_cast<size_t>(at);
    }
    std::fclose(body);
    return result;
}

void player_rebuild_from_image(PLAYER* p, const uint8_t* image) {
    // What the record owned goes before the image replaces its pointers.
    player_destruct(p);
    player_image_read(p, image);
    // The image brought in list pointers from the run that saved it; they must be replaced before
    // anything follows them.
    p->comm_log = new List<CommLogEntry>();
    p->checklist = new List<ChecklistEntry>();
    p->locations = new List<Location>();
    player_create_crew(p);
}

int32_t player_load(PLAYER* p, int32_t slot) {
    const std::string stem = slot_stem(slot);
    plat_pair_settle(player_path(stem.c_str(), ".CMD").c_str());
    std::vector<uint8_t> image;
    if (!plat_file_read_all(player_path(stem.c_str(), ".CMD").c_str(), &image)) return 1;
    // A longer file is accepted and cut to size.
    if (image.size() < PLAYER_IMAGE_SIZE) return 1;
    image.resize(PLAYER_IMAGE_SIZE);
    if (player_image_check(image.data(), 0) != 0) return 1;
    FILE* lists = plat_fopen(player_path(stem.c_str(), ".CML").c_str(), "rb");
    if (!lists) return 1;

    // From here the old player is gone, so a failure in the lists leaves a record that must not be
    // played.
    player_rebuild_from_image(p, image.data());
    state_previous = static_cast<uint16_t>(p->resume_screen);
    lists_file = stem + ".CML";
    const int32_t result = player_read_lists(p, lists);
    lists_file.clear();
    std::fclose(lists);
    return result;
}

int32_t player_load_current(PLAYER* p) {
    // The corrected slot is stored, so a later player_save_current writes to slot 0 as well.
    if (setup_options[SETUP_PLAYER_SLOT] > 9) setup_options[SETUP_PLAYER_SLOT] = 0;
    if (player_load(p, setup_options[SETUP_PLAYER_SLOT]) != 0) {
        setup_options[SETUP_HANDOVER] = 0x4000;
        return 1;
    }
    setup_options[SETUP_GAME_MODE] = p->game_mode;
    return 0;
}

// The loop ends only because player_tick brings the substep back to 0; the saved state then lies
// between two full cycles.
void player_save(PLAYER* p, int32_t slot) {
    while (player_tick_substep != 0) player_tick(p);
    // Both values must be in the record before player_write_pair takes the image.
    p->resume_screen = static_cast<int16_t>(state_previous);
    p->game_mode = setup_options[SETUP_GAME_MODE];
    player_write_pair(p, slot_stem(slot).c_str());
}

int32_t player_save_current(PLAYER* p) {
    player_save(p, setup_options[SETUP_PLAYER_SLOT]);
    return 1;
}

void player_save_xc(PLAYER* p) {
    while (player_tick_substep != 0) player_tick(p);
    player_write_pair(p, "PLAYERXC");
}
