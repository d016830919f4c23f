/*
 * Writes mission files and the scripts inside them. ScriptAsm appends opcodes and operands to one
 * byte buffer, and its calls chain; a trigger block stays open until the next block, end_list(),
 * bytes() or build() fills in its length. The finished bytes go into an object's script, and
 * mission_build() lays out the objects by region, then wing generators, timed events and messages,
 * each section found through an offset at the front. The sample missions at the end use both parts
 * and go to library 4.
 */
#include "tools/databuild/mission_writer.h"

#include <cstdio>

#include "platform/byte_order.h"
#include "tools/databuild/byte_out.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/world_writer.h"

namespace databuild {

// ---------------------------------------------------------------- scripts

ScriptAsm& ScriptAsm::op(uint8_t opcode) {
    out_.push_back(opcode);
    return *this;
}
ScriptAsm& ScriptAsm::b8(uint8_t v) {
    out_.push_back(v);
    return *this;
}
// Signed values go through the unsigned type of the same size, which keeps their bits: -1 becomes
// 0xFFFF.
ScriptAsm& ScriptAsm::w16(int16_t v) {
    put16(out_, static_cast<uint16_t>(v));
    return *this;
}
ScriptAsm& ScriptAsm::d32(int32_t v) {
    put32(out_, static_cast<uint32_t>(v));
    return *this;
}

// The length word L of a block makes the next block start at L + 1.
void ScriptAsm::close_block() {
    // A negative open_ means that no block is open, so callers may close without asking first.
    if (open_ < 0) return;
    // The length leaves out one byte of the block. block_attacked() with no actions takes 5 bytes,
    // kind, length word and operand, and gets L = 4.
    const long length = static_cast<long>(out_.size()) - open_ - 1;
    put_le16(out_.data() + open_ + 1, static_cast<uint16_t>(length));
    open_ = -1;
}
// Blocks don't nest: opening one ends the one before. The length is written as 0 and filled in by
// close_block(), once the actions that follow are known.
ScriptAsm& ScriptAsm::open_block(uint8_t kind) {
    close_block();
    open_ = static_cast<long>(out_.size());
    return op(kind).w16(0);
}

// All placements share opcode 0x05, the delay and a kind byte; the kind decides which operands
// follow. A waypoint is kind 8 and takes 14 bytes in all.
ScriptAsm& ScriptAsm::place_waypoint(int32_t delay, int16_t anchor, int32_t distance,
                                     int16_t toward) {
    return op(0x05).d32(delay).b8(8).w16(anchor).d32(distance).w16(toward);
}
ScriptAsm& ScriptAsm::place_orbit(int32_t delay, int16_t around, int32_t distance, int32_t speed,
                                  int16_t tilt0, int16_t tilt1) {
    return op(0x05).d32(delay).b8(9).w16(around).d32(distance).d32(speed).w16(tilt0).w16(tilt1);
}
// Kind 10 still carries one operand word, written as zero.
ScriptAsm& ScriptAsm::place_random(int32_t delay) {
    return op(0x05).d32(delay).b8(10).w16(0);
}
ScriptAsm& ScriptAsm::place_formation(int32_t delay, int16_t leader, int32_t distance,
                                      uint8_t angle) {
    return op(0x05).d32(delay).b8(11).w16(leader).d32(distance).b8(angle);
}
ScriptAsm& ScriptAsm::place_with_player(int32_t delay) {
    return op(0x05).d32(delay).b8(12);
}
// Writes no operands after the kind byte, so it suits only kinds that have none, such as the 12 of
// place_with_player().
ScriptAsm& ScriptAsm::place_kind(int32_t delay, uint8_t kind) {
    return op(0x05).d32(delay).b8(kind);
}

ScriptAsm& ScriptAsm::move_end() {
    return op(0x06);
}
// The operands are those of place_orbit() without delay and kind.
ScriptAsm& ScriptAsm::move_orbit(int16_t around, int32_t distance, int32_t speed, int16_t tilt0,
                                 int16_t tilt1) {
    return op(0x09).w16(around).d32(distance).d32(speed).w16(tilt0).w16(tilt1);
}
ScriptAsm& ScriptAsm::move_fly_to(int16_t s) {
    return op(0x0F).w16(s);
}
ScriptAsm& ScriptAsm::move_fly_to_fast(int16_t s) {
    return op(0x10).w16(s);
}
ScriptAsm& ScriptAsm::move_return(int16_t s) {
    return op(0x11).w16(s);
}
ScriptAsm& ScriptAsm::move_flee(int16_t v) {
    return op(0x12).w16(v);
}
// Does not close an open block, so it belongs before the first one, as in the sample scripts:
// placement, move_end(), triggers(), blocks, end_list().
ScriptAsm& ScriptAsm::triggers() {
    return op(0x13);
}

// From here on, each block method writes the kind, the length word and the block's own operands.
// Actions called afterwards are counted into that block.
ScriptAsm& ScriptAsm::block_start() {
    return open_block(0x14);
}
ScriptAsm& ScriptAsm::block_user_event(int16_t v) {
    return open_block(0x15).w16(v);
}
ScriptAsm& ScriptAsm::block_attacked(int16_t s) {
    return open_block(0x16).w16(s);
}
// A zero word stands before the threshold, which is signed and keeps its bits in the byte.
ScriptAsm& ScriptAsm::block_damage(int8_t threshold) {
    return open_block(0x17).w16(0).b8(static_cast<uint8_t>(threshold));
}
ScriptAsm& ScriptAsm::block_recovered(int16_t n) {
    return open_block(0x18).w16(n);
}
ScriptAsm& ScriptAsm::block_docked(int16_t n) {
    return open_block(0x19).w16(n);
}
ScriptAsm& ScriptAsm::block_destroyed(int16_t s) {
    return open_block(0x1A).w16(s);
}
ScriptAsm& ScriptAsm::block_disabled(int16_t s) {
    return open_block(0x1B).w16(s);
}
// The two variants differ only in the kind byte; the operands are the same.
ScriptAsm& ScriptAsm::block_detect(int16_t s, bool fired) {
    return open_block(fired ? 0x1D : 0x1C).w16(s);
}
// After the masks come the total number of values, the four list sizes and the values themselves.
// Two selectors and one item give 3, 2, 0, 0, 1 and then three words. With empty lists the block
// is 21 bytes long before any actions, and each value adds 2.
ScriptAsm& ScriptAsm::block_search(uint32_t race_mask, uint32_t role_mask,
                                   const std::vector<int16_t>& selectors,
                                   const std::vector<int16_t>& unread,
                                   const std::vector<int16_t>& class_values,
                                   const std::vector<int16_t>& items, bool fired) {
    open_block(fired ? 0x1F : 0x1E)
        .d32(static_cast<int32_t>(race_mask))
        .d32(static_cast<int32_t>(role_mask));
    const size_t n = selectors.size() + unread.size() + class_values.size() + items.size();
    w16(static_cast<int16_t>(n));
    w16(static_cast<int16_t>(selectors.size())).w16(static_cast<int16_t>(unread.size()));
    w16(static_cast<int16_t>(class_values.size())).w16(static_cast<int16_t>(items.size()));
    // The order must match the four sizes above, since nothing else separates the lists.
    for (const auto* list : {&selectors, &unread, &class_values, &items})
        for (int16_t v : *list) w16(v);
    return *this;
}
ScriptAsm& ScriptAsm::block_sighted(int16_t s) {
    return open_block(0x20).w16(s);
}
ScriptAsm& ScriptAsm::block_destroyed_seen(int16_t s) {
    return open_block(0x21).w16(s);
}
ScriptAsm& ScriptAsm::block_quiet(int16_t r) {
    return open_block(0x28).w16(r);
}
// The length is written as given, not measured, so it may differ from the real size. The block
// isn't marked as open, so later calls leave that length alone.
ScriptAsm& ScriptAsm::block_raw(uint8_t kind, int16_t length,
                                const std::vector<uint8_t>& operands) {
    close_block();
    op(kind).w16(length);
    out_.insert(out_.end(), operands.begin(), operands.end());
    return *this;
}
// The last block is closed first, so that the end mark isn't counted in its length.
ScriptAsm& ScriptAsm::end_list() {
    close_block();
    return op(0x29);
}

namespace {
// The quantity goes before the item. The number of pairs isn't written here; callers put it in
// front.
void put_pairs(const std::vector<std::pair<int16_t, int16_t>>& pairs, std::vector<uint8_t>& out) {
    for (const auto& [quantity, item] : pairs) {
        put16(out, static_cast<uint16_t>(quantity));
        put16(out, static_cast<uint16_t>(item));
    }
}
}  // namespace

ScriptAsm& ScriptAsm::escort(int16_t s, uint8_t flag) {
    return op(0x0B).w16(s).b8(flag);
}
// Takes 5 bytes plus 4 for each pair, so two pairs make 13. An empty list is written as count 0.
ScriptAsm& ScriptAsm::give_cargo(int16_t s, const std::vector<std::pair<int16_t, int16_t>>& p) {
    op(0x2B).w16(s).w16(static_cast<int16_t>(p.size()));
    put_pairs(p, out_);
    return *this;
}
ScriptAsm& ScriptAsm::take_cargo(int16_t s, const std::vector<std::pair<int16_t, int16_t>>& p) {
    op(0x2C).w16(s).w16(static_cast<int16_t>(p.size()));
    put_pairs(p, out_);
    return *this;
}
// Has two operand words before the count, so its pairs start at offset 7 instead of 5.
ScriptAsm& ScriptAsm::transfer_cargo(int16_t from, int16_t to,
                                     const std::vector<std::pair<int16_t, int16_t>>& p) {
    op(0x2D).w16(from).w16(to).w16(static_cast<int16_t>(p.size()));
    put_pairs(p, out_);
    return *this;
}
ScriptAsm& ScriptAsm::move_all_cargo(int16_t from, int16_t to) {
    return op(0x2E).w16(from).w16(to);
}
ScriptAsm& ScriptAsm::empty_cargo(int16_t s) {
    return op(0x2F).w16(s);
}
// The item is seven bytes long although its operands end at offset 5: the
// byte at 6 is padding.
ScriptAsm& ScriptAsm::set_relation(int16_t a, int16_t b, uint8_t value) {
    return op(0x30).w16(a).w16(b).b8(value).b8(0);
}
ScriptAsm& ScriptAsm::appear_now(int16_t s) {
    return op(0x31).w16(s);
}
ScriptAsm& ScriptAsm::set_ag_enabled(int8_t v) {
    return op(0x32).b8(static_cast<uint8_t>(v));
}
ScriptAsm& ScriptAsm::remove_from_play(int16_t s) {
    return op(0x33).w16(s);
}
// The length is a single byte, so the text may have at most 255 characters. No terminator follows.
ScriptAsm& ScriptAsm::say(const std::string& text) {
    op(0x34).b8(static_cast<uint8_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
    return *this;
}
ScriptAsm& ScriptAsm::set_lifetime(int16_t s, int32_t value, uint8_t mode) {
    return op(0x36).w16(s).d32(value).b8(mode);
}
ScriptAsm& ScriptAsm::attack(int16_t s) {
    return op(0x37).w16(s);
}
ScriptAsm& ScriptAsm::flee() {
    return op(0x38);
}
// Four zero bytes stand between the operand and the count, which puts the first region at offset
// 9.
ScriptAsm& ScriptAsm::set_regions(int16_t s, const std::vector<int16_t>& regions) {
    op(0x3A).w16(s).d32(0).w16(static_cast<int16_t>(regions.size()));
    for (int16_t r : regions) w16(r);
    return *this;
}
ScriptAsm& ScriptAsm::set_byte587(uint8_t v, int16_t s) {
    return op(0x3B).b8(v).w16(s);
}
ScriptAsm& ScriptAsm::reprimand() {
    return op(0x3C);
}
ScriptAsm& ScriptAsm::score_add(int16_t v) {
    return op(0x3D).w16(v);
}
ScriptAsm& ScriptAsm::score_sub(int16_t v) {
    return op(0x3E).w16(v);
}
ScriptAsm& ScriptAsm::court_martial(uint8_t flag) {
    return op(0x3F).b8(flag);
}
ScriptAsm& ScriptAsm::search_and_destroy() {
    return op(0x4A);
}
ScriptAsm& ScriptAsm::home_and_target(int16_t s) {
    return op(0x4C).w16(s);
}
// In this method and the switches below, the byte comes before the word, in the order of the
// arguments.
ScriptAsm& ScriptAsm::sos(uint8_t v, int16_t s) {
    return op(0x4D).b8(v).w16(s);
}
ScriptAsm& ScriptAsm::hold(uint8_t v, int16_t s) {
    return op(0x4E).b8(v).w16(s);
}
ScriptAsm& ScriptAsm::cloak_switch(uint8_t v, int16_t s) {
    return op(0x4F).b8(v).w16(s);
}
ScriptAsm& ScriptAsm::cloak_level(uint8_t v, int16_t s) {
    return op(0x50).b8(v).w16(s);
}
ScriptAsm& ScriptAsm::weapons_switch(uint8_t v, int16_t s) {
    return op(0x51).b8(v).w16(s);
}
ScriptAsm& ScriptAsm::fighters_switch(uint8_t v, int16_t s) {
    return op(0x52).b8(v).w16(s);
}
// The operand word is fixed at zero.
ScriptAsm& ScriptAsm::break_off() {
    return op(0x54).w16(0);
}
ScriptAsm& ScriptAsm::signal(int16_t v, int32_t delay) {
    return op(0x56).w16(v).d32(delay);
}
ScriptAsm& ScriptAsm::flag586_set(int16_t s) {
    return op(0x57).w16(s);
}
ScriptAsm& ScriptAsm::flag586_clear(int16_t s) {
    return op(0x58).w16(s);
}
ScriptAsm& ScriptAsm::rebuild(int16_t s) {
    return op(0x59).w16(s);
}
// Two words and four 32-bit values, 21 bytes with the opcode.
ScriptAsm& ScriptAsm::auto_gen(int16_t r, int16_t c, int32_t tile, int32_t count, int32_t x,
                               int32_t y) {
    return op(0x5A).w16(r).w16(c).d32(tile).d32(count).d32(x).d32(y);
}
ScriptAsm& ScriptAsm::end_messages(uint8_t role) {
    return op(0x5B).b8(role);
}
ScriptAsm& ScriptAsm::hurry_message() {
    return op(0x5C);
}
ScriptAsm& ScriptAsm::set_role(uint8_t role) {
    return op(0x5D).b8(role);
}
ScriptAsm& ScriptAsm::medal(uint8_t index, uint8_t amount) {
    return op(0x5E).b8(index).b8(amount);
}
ScriptAsm& ScriptAsm::rearm_detect(int32_t delay) {
    return op(0x5F).d32(delay);
}
ScriptAsm& ScriptAsm::wing(int16_t race, int16_t role, int16_t c, int16_t count, int16_t leader) {
    return op(0x60).w16(race).w16(role).w16(c).w16(count).w16(leader);
}
ScriptAsm& ScriptAsm::intruder(int16_t where) {
    return op(0x61).w16(where);
}
ScriptAsm& ScriptAsm::prisoner(int16_t where) {
    return op(0x62).w16(where);
}
// As in say(), the length is one byte, so the name may have at most 255 characters.
ScriptAsm& ScriptAsm::guest(int16_t where, const std::string& name) {
    op(0x63).w16(where).b8(static_cast<uint8_t>(name.size()));
    out_.insert(out_.end(), name.begin(), name.end());
    return *this;
}
ScriptAsm& ScriptAsm::interceptor_reset() {
    return op(0x64);
}
ScriptAsm& ScriptAsm::interceptor_mission(uint8_t m) {
    return op(0x65).b8(m);
}
ScriptAsm& ScriptAsm::break_off_launched(int16_t id) {
    return op(0x66).w16(id);
}

// size includes the opcode: 3 writes the opcode and two zeros, and 1 or less the opcode alone.
ScriptAsm& ScriptAsm::pass_plain(uint8_t opcode, int size) {
    op(opcode);
    for (int i = 1; i < size; ++i) b8(0);
    return *this;
}

// Builds an item whose size depends on a count, with zeros everywhere but in the opcode and the
// count. Opcode 0x35 with n = 3 gives 21 + 2 * 3 = 27 bytes and the count at offset 11. An opcode
// that isn't in the table is written as a single byte.
ScriptAsm& ScriptAsm::pass_counted(uint8_t opcode, int16_t n) {
    // Where the count sits, how long the item is without entries, and the
    // size of one entry.
    struct Form {
        uint8_t opcode;
        int count_at, base, entry;
    };
    static constexpr Form forms[] = {
        {0x35, 11, 21, 2}, {0x39, 12, 14, 1}, {0x40, 10, 12, 2}, {0x41, 2, 4, 2},
        {0x42, 4, 6, 2},   {0x45, 12, 14, 1}, {0x46, 11, 13, 1},
    };
    for (const Form& f : forms) {
        if (f.opcode != opcode) continue;
        const size_t start = out_.size();
        // A negative n adds no entries, though the count below stores it as it is.
        out_.resize(start + static_cast<size_t>(f.base + f.entry * (n > 0 ? n : 0)), 0);
        out_[start] = opcode;
        put_le16(out_.data() + start + f.count_at, static_cast<uint16_t>(n));
        return *this;
    }
    return op(opcode);
}

// Ends the open block first, so the raw bytes are not counted into any block.
ScriptAsm& ScriptAsm::bytes(const std::vector<uint8_t>& raw) {
    close_block();
    out_.insert(out_.end(), raw.begin(), raw.end());
    return *this;
}

// Closes the last block, whose length would otherwise still be 0, and returns a copy. Actions
// added afterwards would lie outside that block.
std::vector<uint8_t> ScriptAsm::build() {
    close_block();
    return out_;
}

// ---------------------------------------------------------------- mission files

namespace {

void put_s8(std::vector<uint8_t>& out, int8_t v) {
    out.push_back(static_cast<uint8_t>(v));
}

// The order of the fields is the file format. Texts and conditions are written without a count, so
// a reader has to know how many there are; only the script has a length in front, in 16 bits,
// which limits it to 65535 bytes.
void put_object(std::vector<uint8_t>& out, const MissionObjectSpec& o) {
    put16(out, static_cast<uint16_t>(o.id));
    for (const std::string& t : o.texts) put_text(out, t);
    put_s8(out, o.crew_percent);
    put_s8(out, o.second_percent);
    for (uint8_t c : o.conditions) out.push_back(c);
    out.push_back(o.cloak_capable);
    put16(out, static_cast<uint16_t>(o.type_index));
    out.push_back(o.race);
    out.push_back(o.role);
    out.push_back(o.spare);
    put16(out, static_cast<uint16_t>(o.script.size()));
    out.insert(out.end(), o.script.begin(), o.script.end());
}

// Stores the present end of the output in a slot that must already exist. It has to be called
// right before the section's first byte is written.
void set_offset(std::vector<uint8_t>& out, size_t at) {
    put_le32(out.data() + at, static_cast<uint32_t>(out.size()));
}

}  // namespace

std::vector<uint8_t> mission_build(const MissionSpec& m) {
    // Reserves three section offsets and one per region, all zero. With two regions the front is
    // 20 bytes long and the slot of region 1 is at 16.
    std::vector<uint8_t> out(12 + 4 * m.regions.size(), 0);
    for (size_t r = 0; r < m.regions.size(); ++r) {
        // An empty region keeps offset 0 and gets no count. No real section can start at 0, so the
        // value is unambiguous.
        if (m.regions[r].empty()) continue;
        set_offset(out, 12 + 4 * r);
        put16(out, static_cast<uint16_t>(m.regions[r].size()));
        for (const MissionObjectSpec& o : m.regions[r]) put_object(out, o);
    }
    // Unlike regions, these three sections are written even when empty, as a count of zero, so
    // their offsets are never 0.
    set_offset(out, 0);
    put16(out, static_cast<uint16_t>(m.wing_generators.size()));
    for (const MissionAgRecord& rec : m.wing_generators) {
        // The record names its region itself, because its place in the list says nothing about it.
        put16(out, static_cast<uint16_t>(rec.region_index));
        put16(out, static_cast<uint16_t>(rec.entries.size()));
        for (const MissionAgSpec& e : rec.entries) {
            put32(out, static_cast<uint32_t>(e.period));
            put32(out, static_cast<uint32_t>(e.value2));
            put16(out, e.chance);
            put16(out, static_cast<uint16_t>(e.race_code));
            put16(out, static_cast<uint16_t>(e.role_code));
            put16(out, static_cast<uint16_t>(e.value7));
            out.insert(out.end(), e.bytes, e.bytes + 3);
        }
    }
    set_offset(out, 4);
    put16(out, static_cast<uint16_t>(m.timed_events.size()));
    for (const MissionTimedRecord& rec : m.timed_events) {
        put16(out, static_cast<uint16_t>(rec.user_value));
        put16(out, static_cast<uint16_t>(rec.time_period.size()));
        for (const auto& [time, period] : rec.time_period) {
            put32(out, static_cast<uint32_t>(time));
            put32(out, static_cast<uint32_t>(period));
        }
    }
    set_offset(out, 8);
    // This count and the number of lines below take 32 bits, where the sections before use 16.
    put32(out, static_cast<uint32_t>(m.messages.size()));
    for (const MissionMessageSpec& msg : m.messages) {
        put32(out, static_cast<uint32_t>(msg.region_index));
        // Events and delays have no count in front, unlike the lines after them.
        for (int32_t e : msg.events) put32(out, static_cast<uint32_t>(e));
        for (int32_t d : msg.delays) put32(out, static_cast<uint32_t>(d));
        put32(out, static_cast<uint32_t>(msg.lines.size()));
        for (const std::string& line : msg.lines) put_text(out, line);
    }
    return out;
}

// Scenario 1, mission 0 gives "ZARN0100.MIS". Two digits for each number keep the base name at the
// 8 characters a library entry can hold; a number of 100 or more would make it longer.
std::string mission_file_name(int scenario, int mission) {
    char name[32];
    std::snprintf(name, sizeof name, "ZARN%02d%02d.MIS", scenario, mission);
    return name;
}

namespace {

constexpr int16_t SAMPLE_STATION_ID = 2048;
constexpr int16_t SAMPLE_PLANET_STATIC = 1;          // EARTH in EARTHZ, XC1 in XC1Z
constexpr int32_t SAMPLE_STATION_DISTANCE = 193549;  // x 31: 6000019 from the planet

// Both sample missions use this station with the same id, which works because each places it in
// its own file.
MissionObjectSpec sample_station(const char* name) {
    MissionObjectSpec o;
    o.id = SAMPLE_STATION_ID;
    o.texts[0] = "STATION.3DC";
    o.texts[2] = name;
    o.type_index = SAMPLE_STATION;
    o.race = 1;
    o.role = 0;
    ScriptAsm a;
    // The shortest complete script used here: one placement, no moves and an empty trigger list,
    // 23 bytes in all.
    a.place_orbit(0, SAMPLE_PLANET_STATIC, SAMPLE_STATION_DISTANCE, 10, 0, 0).move_end();
    a.triggers().end_list();
    o.script = a.build();
    return o;
}

}  // namespace

MissionSpec sample_new_game_mission() {
    MissionSpec m;
    // One slot per region of the sample world, so that a region's index is its place in the file;
    // those left empty get offset 0.
    m.regions.resize(sample_regions().size());
    MissionObjectSpec escort;
    // One above the station's id, so the two differ within the mission.
    escort.id = SAMPLE_STATION_ID + 1;
    escort.texts[0] = "RAIDER.3DC";
    escort.texts[2] = "PATROL ONE";
    escort.type_index = SAMPLE_RAIDER;
    escort.race = 1;
    escort.role = 0;
    ScriptAsm a;
    // Names the station by id as leader, at distance 3000. The id must be that of an object in
    // this mission, here the station put beside it in the same region.
    a.place_formation(0, SAMPLE_STATION_ID, 3000, 0).move_end().triggers().end_list();
    escort.script = a.build();
    m.regions[SAMPLE_REGION_EARTHZ] = {sample_station("RUZORIHQ"), escort};
    return m;
}

// The same layout with the station alone, in another region.
MissionSpec sample_xc_mission() {
    MissionSpec m;
    m.regions.resize(sample_regions().size());
    m.regions[SAMPLE_REGION_XC1Z] = {sample_station("XC1 STATION")};
    return m;
}

// The names come from mission_file_name(): "ZARN0100.MIS" for the new game and "ZARN0200.MIS" for
// the second mission.
void add_sample_missions(SampleData& data) {
    data.add(4, mission_file_name(1, 0), mission_build(sample_new_game_mission()));
    data.add(4, mission_file_name(2, 0), mission_build(sample_xc_mission()));
}

// After the world tables, which name the station.
DATABUILD_CONTRIBUTOR(sample_missions, 41, add_sample_missions);

}  // namespace databuild
