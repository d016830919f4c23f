// Mission files ("ZARN%02d%02d.MIS") and the compiled scripts inside them.
//
// mission_build lays out the header (three section offsets and one object
// section offset per region, 0 for a region without objects), the object
// sections, and the wing-generator, timed-event and message sections. A
// string is a 16-bit length, then the text and its zero; an empty string is
// written as length 0 and one spare byte, which the game reads as null.
//
// ScriptAsm emits script items one by one from their operand lists (little
// endian, unaligned). Trigger blocks are opened with a block_* call and
// closed by the next block_* call, by end_list or by bytes(): the length
// word of each block is filled in when it is closed.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

// ---------------------------------------------------------------- scripts
class ScriptAsm {
   public:
    // Placement items (0x05) by kind.
    ScriptAsm& place_waypoint(int32_t delay, int16_t anchor, int32_t distance, int16_t toward);
    ScriptAsm& place_orbit(int32_t delay, int16_t around, int32_t distance, int32_t speed,
                           int16_t tilt0, int16_t tilt1);
    ScriptAsm& place_random(int32_t delay);
    ScriptAsm& place_formation(int32_t delay, int16_t leader, int32_t distance, uint8_t angle);
    ScriptAsm& place_with_player(int32_t delay);
    // A placement of any other kind: opcode, delay and kind only.
    ScriptAsm& place_kind(int32_t delay, uint8_t kind);

    // Movement items.
    ScriptAsm& move_end();  // 0x06
    ScriptAsm& move_orbit(int16_t around, int32_t distance, int32_t speed, int16_t tilt0,
                          int16_t tilt1);           // 0x09
    ScriptAsm& move_fly_to(int16_t selector);       // 0x0F
    ScriptAsm& move_fly_to_fast(int16_t selector);  // 0x10
    ScriptAsm& move_return(int16_t selector);       // 0x11 (also an action)
    ScriptAsm& move_flee(int16_t value);            // 0x12 (also an action)
    ScriptAsm& triggers();                          // 0x13: the trigger list follows

    // Trigger blocks.
    ScriptAsm& block_start();                                       // 0x14
    ScriptAsm& block_user_event(int16_t value);                     // 0x15
    ScriptAsm& block_attacked(int16_t selector);                    // 0x16
    ScriptAsm& block_damage(int8_t threshold);                      // 0x17
    ScriptAsm& block_recovered(int16_t number);                     // 0x18
    ScriptAsm& block_docked(int16_t number);                        // 0x19
    ScriptAsm& block_destroyed(int16_t selector);                   // 0x1A
    ScriptAsm& block_disabled(int16_t selector);                    // 0x1B
    ScriptAsm& block_detect(int16_t selector, bool fired = false);  // 0x1C / 0x1D
    ScriptAsm& block_search(uint32_t race_mask, uint32_t role_mask,
                            const std::vector<int16_t>& selectors,
                            const std::vector<int16_t>& unread,
                            const std::vector<int16_t>& class_values,
                            const std::vector<int16_t>& items, bool fired = false);  // 0x1E / 0x1F
    ScriptAsm& block_sighted(int16_t selector);                                      // 0x20
    ScriptAsm& block_destroyed_seen(int16_t selector);                               // 0x21
    ScriptAsm& block_quiet(int16_t region_index);                                    // 0x28 '('
    // A block header with a length word given by hand (for bad blocks).
    ScriptAsm& block_raw(uint8_t kind, int16_t length, const std::vector<uint8_t>& operands);
    ScriptAsm& end_list();  // ')'

    // Actions.
    ScriptAsm& escort(int16_t selector, uint8_t flag);  // 0B
    ScriptAsm& give_cargo(int16_t selector,
                          const std::vector<std::pair<int16_t, int16_t>>& quantity_item);  // 2B
    ScriptAsm& take_cargo(int16_t selector,
                          const std::vector<std::pair<int16_t, int16_t>>& quantity_item);  // 2C
    ScriptAsm& transfer_cargo(int16_t from, int16_t to,
                              const std::vector<std::pair<int16_t, int16_t>>& quantity_item);  // 2D
    ScriptAsm& move_all_cargo(int16_t from, int16_t to);                                       // 2E
    ScriptAsm& empty_cargo(int16_t selector);                                                  // 2F
    ScriptAsm& set_relation(int16_t race_a, int16_t race_b, uint8_t value);                    // 30
    ScriptAsm& appear_now(int16_t selector);                                                   // 31
    ScriptAsm& set_ag_enabled(int8_t value);                                                   // 32
    ScriptAsm& remove_from_play(int16_t selector);                                             // 33
    ScriptAsm& say(const std::string& text);                                                   // 34
    ScriptAsm& set_lifetime(int16_t selector, int32_t value, uint8_t mode);                    // 36
    ScriptAsm& attack(int16_t selector);                                                       // 37
    ScriptAsm& flee();                                                                         // 38
    ScriptAsm& set_regions(int16_t selector, const std::vector<int16_t>& regions);             // 3A
    ScriptAsm& set_byte587(uint8_t value, int16_t selector);                                   // 3B
    ScriptAsm& reprimand();                                                                    // 3C
    ScriptAsm& score_add(int16_t value);                                                       // 3D
    ScriptAsm& score_sub(int16_t value);                                                       // 3E
    ScriptAsm& court_martial(uint8_t flag);                                                    // 3F
    ScriptAsm& search_and_destroy();                                                           // 4A
    ScriptAsm& home_and_target(int16_t selector);                                              // 4C
    ScriptAsm& sos(uint8_t value, int16_t selector);                                           // 4D
    ScriptAsm& hold(uint8_t value, int16_t selector);                                          // 4E
    ScriptAsm& cloak_switch(uint8_t value, int16_t selector);                                  // 4F
    ScriptAsm& cloak_level(uint8_t value, int16_t selector);                                   // 50
    ScriptAsm& weapons_switch(uint8_t value, int16_t selector);                                // 51
    ScriptAsm& fighters_switch(uint8_t value, int16_t selector);                               // 52
    ScriptAsm& break_off();                                                                    // 54
    ScriptAsm& signal(int16_t user_value, int32_t delay);                                      // 56
    ScriptAsm& flag586_set(int16_t selector);                                                  // 57
    ScriptAsm& flag586_clear(int16_t selector);                                                // 58
    ScriptAsm& rebuild(int16_t selector);                                                      // 59
    ScriptAsm& auto_gen(int16_t region_index, int16_t class_position, int32_t tile, int32_t count,
                        int32_t cell_x, int32_t cell_y);  // 5A
    ScriptAsm& end_messages(uint8_t role);                // 5B
    ScriptAsm& hurry_message();                           // 5C
    ScriptAsm& set_role(uint8_t role);                    // 5D
    ScriptAsm& medal(uint8_t index, uint8_t amount);      // 5E
    ScriptAsm& rearm_detect(int32_t delay);               // 5F
    ScriptAsm& wing(int16_t race, int16_t role, int16_t class_position, int16_t count,
                    int16_t leader);                           // 60
    ScriptAsm& intruder(int16_t where);                        // 61
    ScriptAsm& prisoner(int16_t where);                        // 62
    ScriptAsm& guest(int16_t where, const std::string& name);  // 63
    ScriptAsm& interceptor_reset();                            // 64
    ScriptAsm& interceptor_mission(uint8_t mission);           // 65
    ScriptAsm& break_off_launched(int16_t launcher_id);        // 66

    // Items the game steps over without an action. A plain one is the
    // opcode and `size - 1` zero bytes; a counted one carries n at its
    // count field and the entries after it.
    ScriptAsm& pass_plain(uint8_t opcode, int size);
    ScriptAsm& pass_counted(uint8_t opcode, int16_t n);  // 35, 39, 40, 41, 42, 45, 46

    // Anything, as it stands (for bad scripts).
    ScriptAsm& bytes(const std::vector<uint8_t>& raw);

    // Offset of the next item.
    size_t here() const { return out_.size(); }
    // Closes an open block and returns the script.
    std::vector<uint8_t> build();

   private:
    ScriptAsm& op(uint8_t opcode);
    ScriptAsm& b8(uint8_t v);
    ScriptAsm& w16(int16_t v);
    ScriptAsm& d32(int32_t v);
    ScriptAsm& open_block(uint8_t kind);
    void close_block();
    std::vector<uint8_t> out_;
    long open_ = -1;  // offset of the open block, -1 when none
};

// ---------------------------------------------------------------- mission files
struct MissionObjectSpec {
    int16_t id = 0;
    std::string texts[5];  // model file, face file, display name, fourth, fifth; empty: null
    int8_t crew_percent = 100;
    int8_t second_percent = 100;
    uint8_t conditions[4] = {100, 100, 100, 100};
    uint8_t cloak_capable = 0;
    int16_t type_index = 0;
    uint8_t race = 0, role = 0, spare = 0;
    std::vector<uint8_t> script;  // without the end marker, which the game appends
};

struct MissionAgSpec {
    int32_t period = 0, value2 = 0;
    uint16_t chance = 0;
    int16_t race_code = 0, role_code = 0, value7 = 0;
    uint8_t bytes[3] = {0, 0, 0};
};
struct MissionAgRecord {
    int16_t region_index = 0;
    std::vector<MissionAgSpec> entries;
};

struct MissionTimedRecord {
    int16_t user_value = 0;
    std::vector<std::pair<int32_t, int32_t>> time_period;
};

struct MissionMessageSpec {
    int32_t region_index = 0;
    int32_t events[3] = {0, 0, 0};
    int32_t delays[3] = {0, 0, 0};
    std::vector<std::string> lines;  // empty: null
};

struct MissionSpec {
    // One entry per region index; a region without objects gets offset 0.
    std::vector<std::vector<MissionObjectSpec>> regions;
    std::vector<MissionAgRecord> wing_generators;
    std::vector<MissionTimedRecord> timed_events;
    std::vector<MissionMessageSpec> messages;
};

std::vector<uint8_t> mission_build(const MissionSpec& mission);
// "ZARN%02d%02d.MIS".
std::string mission_file_name(int scenario, int mission);

// The sample universe's missions. A new player's (scenario 1, mission 0):
// the headquarters station, id 2048 "RUZORIHQ", orbiting EARTH at
// 193549 x 31 units, with a raider in formation beside it. The XC start's
// (scenario 2): a station, id 2048, orbiting XC1. Nothing else: no wing
// generators, timed events or messages.
MissionSpec sample_new_game_mission();
MissionSpec sample_xc_mission();

struct SampleData;
// The new player's mission, and the XC start's without its station, into
// the fourth library.
void add_sample_missions(SampleData& data);

}  // namespace databuild
