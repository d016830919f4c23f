/*
 * Holds the fixed table of craft records, gives them their starting values and describes their
 * packed byte image. At start-up a static object runs craft_table_init, which constructs the rows
 * and hooks craft_table_reset into the world reset; craft_table_setup then gives each row its
 * kind, its index and its weapon pods. Construction and reset share craft_defaults, which leaves
 * kind, index and pods alone, so a reset keeps what the set-up assigned. The pods are the only
 * memory the rows own here, released by craft_table_free_pods or replaced by another set-up.
 * Reading and writing an image both go through the one field table that craft_record_layout
 * builds.
 */
#include "player/craft_table.h"

#include <cstring>
#include <iterator>
#include <new>

#include "core/fatal.h"
#include "world/region.h"

// Static storage starts out zeroed, so pods holds null, not a stray address, when
// craft_table_setup first deletes it.
CraftRecord craft_table[CRAFT_COUNT];
CraftRecord* commanded_craft = nullptr;

// clang-format off
constexpr ImageField power_channel_fields[] = {
    IMAGE_FIELD(PowerChannel, demand, 0),
    IMAGE_FIELD(PowerChannel, supplied, 4),
    IMAGE_FIELD(PowerChannel, third, 8),
    IMAGE_FIELD(PowerChannel, efficiency, 12),
    IMAGE_FIELD(PowerChannel, period, 16),
};
// These offsets count from the start of one channel; append_array shifts them to each channel's
// place in the craft record.
IMAGE_LAYOUT(power_channel_layout, "PowerChannel", POWER_CHANNEL_IMAGE_SIZE, power_channel_fields);
// The image is packed, with four-byte steps starting at odd bytes such as 5 and 9, so it is
// described field by field rather than as a copy of the struct.
constexpr ImageField weapon_pod_fields[] = {
    IMAGE_FIELD(WeaponPod, screen_x, 0),
    IMAGE_FIELD(WeaponPod, screen_y, 2),
    IMAGE_FIELD(WeaponPod, state, 4),
    IMAGE_FIELD(WeaponPod, seek_phase1, 5),
    IMAGE_FIELD(WeaponPod, seek_phase2, 9),
    IMAGE_FIELD(WeaponPod, slot, 13),
    IMAGE_FIELD(WeaponPod, object, 14),
};
IMAGE_LAYOUT(weapon_pod_layout, "WeaponPod", WEAPON_POD_IMAGE_SIZE, weapon_pod_fields);
// clang-format on

namespace {

// Rows of an array of sub-records, each row of the sub-table moved to its
// place in the record.
void append_array(std::vector<ImageField>& v, uint16_t image_offset, size_t member_offset,
                  size_t member_stride, int count, const ImageRecord& sub) {
    // Two strides are at work: sub.size steps through the packed image, member_stride through the
    // struct in memory, and the two need not be equal. With 20-byte channels from 1186, the
    // efficiency of channel 2 lands at 1186 + 2 * 20 + 12 = 1238.
    for (int i = 0; i < count; ++i)
        for (size_t k = 0; k < sub.count; ++k) {
            ImageField f = sub.fields[k];
            f.offset = static_cast<uint16_t>(image_offset + i * sub.size + f.offset);
            f.member = member_offset + i * member_stride + f.member;
            v.push_back(f);
        }
}

void set_identity(Matrix34& m) {
    matrix_identity(m);
}

// The values that construction and world_reset both give.
void craft_defaults(CraftRecord* r) {
    // Anything that must survive a world reset has to stay out of this function. The type flags,
    // craft_index and pods are left out for that reason: a reset that cleared pods would lose the
    // allocated blocks.
    r->region = nullptr;
    r->throttle_lever = 0;
    r->tour_start = 0;
    r->static_at = nullptr;
    r->map_zoom = 25;
    r->hud_colour = r->bridge_readout = 3;
    r->cvd_page = r->cvd_person_class = r->cvd_item = r->nid_page = r->nid_mark = 0;
    r->nid_item = r->cvd_saved_page = 0;
    r->display_focus = r->tacscan_mode = r->nid_on = r->tacscan_on = r->cvd_on = 0;
    // 25593 is 99 * 256 + 249, so the high byte, which is also read as the launch byte, starts at
    // 99.
    r->target_filter = 25593;
    r->gun_power = r->pta_power = 5;
    // The pointers to world objects are dropped, not freed; the record does not own what they
    // point at.
    r->selected = nullptr;
    for (ProbeSlot& p : r->probes) probe_slot_clear(&p);
    for (WorldObject*& d : r->drones) d = nullptr;
    r->throttle = 0;
    r->active = r->interference_on = 0;
    r->weapon_name_flag = 1;
    r->glass_panel = r->weapons_armed = r->orbit_state = r->jammer = r->drive_running =
        r->reactor_online = 0;
    // Any value other than 0 gives the identification its larger factor, 10 instead of 3.
    r->sensor_mode = 2;
    r->face_flag = r->pta = r->planetfall = r->scan_lock = r->control_bits = 0;
    r->steer_to_target = r->lift = r->boost = r->boost_bits = 0;
    r->incoming_fire = r->missile_lock = r->counter1085 = r->counter1086 = r->counter1087 = 0;
    r->camera_seat = 0;
    r->command_vec = {0, 0, 0};
    r->energy_reserve = r->solar_input = r->shield_charge = r->shield_charging = 0;
    r->acceleration = r->hold_timer = 0;
    // One short of the 30000 that the systems step treats as full.
    r->second_reserve = 29999;
    r->reactor_divisor1 = r->reactor_divisor2 = r->value1135 = 20000;
    // The systems step divides this by 1000000 for the player's reactor power, so a fresh craft
    // shows 100.
    r->fuel = 100000000;
    r->percent1147 = r->percent1149 = r->pilot_life = r->copilot_life = 100;
    r->shield_setting = 20;
    r->alt_control_mode = 0;
    std::memset(r->interference, 0, sizeof r->interference);
    // An efficiency of 256 stands for one: a draw of 100 then costs 100, while 128 would make it
    // cost 200. A period of 0 means that the draw is not scaled by the step length.
    for (int k = 0; k < POWER_CHANNEL_COUNT; ++k) {
        PowerChannel& c = r->power[k];
        c.demand = c.supplied = c.third = c.period = 0;
        c.efficiency = 256;
    }
    // These must follow the loop, which zeroes every period and third value. Channel 0 paces the
    // fuel burn and channel 2 the shield charge, so without them neither would be spread over
    // time.
    r->power[0].period = 1000;
    r->power[2].third = 1000;
    r->power[2].period = 200;
    set_identity(r->aiming);
}

// Its constructor runs during static initialisation. The object is defined after craft_table in
// the same source, so the rows already exist when craft_table_init fills them.
struct CraftTableStart {
    CraftTableStart() { craft_table_init(); }
};
const CraftTableStart craft_table_start;

}  // namespace

// The table is put together on the first call and shared by all later ones. It joins the dynamic
// object's fields, two plain lists and two expanded arrays, in the order of their image offsets. A
// field added to the record reaches the image only if it gets a row here.
const ImageRecord& craft_record_layout() {
    // clang-format off
    static const ImageField from_601[] = {
        IMAGE_FIELD(CraftRecord, rate_inputs, 601),
        IMAGE_FIELD(CraftRecord, rate_filters, 613),
        IMAGE_FIELD(CraftRecord, turn_setting, 625),
        IMAGE_FIELD(CraftRecord, shield_fuel, 637),
        IMAGE_FIELD(CraftRecord, cloak_fuel, 641),
        IMAGE_FIELD(CraftRecord, notice_minute, 645),
        IMAGE_FIELD(CraftRecord, elevation, 649),
        IMAGE_FIELD(CraftRecord, bank, 651),
        IMAGE_FIELD(CraftRecord, heading, 653),
        IMAGE_FIELD(CraftRecord, cos_elevation, 655),
        IMAGE_FIELD(CraftRecord, sin_elevation, 659),
        IMAGE_FIELD(CraftRecord, cos_bank, 663),
        IMAGE_FIELD(CraftRecord, sin_bank, 667),
        IMAGE_FIELD(CraftRecord, cos_heading, 671),
        IMAGE_FIELD(CraftRecord, sin_heading, 675),
        IMAGE_FIELD(CraftRecord, departure_point, 679),
        IMAGE_FIELD(CraftRecord, arrival_point, 691),
        IMAGE_FIELD(CraftRecord, end_point, 703),  // 713-714 are its top bytes
        IMAGE_FIELD(CraftRecord, pitch_input, 715),
        IMAGE_FIELD(CraftRecord, yaw_input, 717),
        IMAGE_FIELD(CraftRecord, roll_input, 719),
        IMAGE_FIELD(CraftRecord, throttle_lever, 721),
        IMAGE_FIELD(CraftRecord, tour_start, 723),
        IMAGE_FIELD(CraftRecord, map_zoom, 727),
        IMAGE_FIELD(CraftRecord, static_at, 731),
        IMAGE_FIELD(CraftRecord, hud_colour, 735),
        IMAGE_FIELD(CraftRecord, bridge_readout, 736),
        IMAGE_FIELD(CraftRecord, weapon_rows, 737),
        IMAGE_FIELD(CraftRecord, cvd_page, 738),
        IMAGE_FIELD(CraftRecord, cvd_person_class, 739),
        IMAGE_FIELD(CraftRecord, cvd_item, 740),
        IMAGE_FIELD(CraftRecord, nid_page, 741),
        IMAGE_FIELD(CraftRecord, nid_mark, 742),
        IMAGE_FIELD(CraftRecord, nid_item, 743),
        IMAGE_FIELD(CraftRecord, cvd_saved_page, 744),
        IMAGE_FIELD(CraftRecord, saved_focus, 745),
        IMAGE_FIELD(CraftRecord, display_focus, 746),
        IMAGE_FIELD(CraftRecord, tacscan_mode, 747),
        IMAGE_FIELD(CraftRecord, nid_on, 748),
        IMAGE_FIELD(CraftRecord, tacscan_on, 749),
        IMAGE_FIELD(CraftRecord, cvd_on, 750),
        // One word, also read as the launch byte at 752 (its high byte).
        IMAGE_FIELD(CraftRecord, target_filter, 751),
        IMAGE_FIELD(CraftRecord, gun_power, 753),
        IMAGE_FIELD(CraftRecord, pta_power, 754),
        IMAGE_FIELD(CraftRecord, selected, 755),
    };
    // Picks up at the first byte after the probe slots, which fill the stretch from 759.
    static const ImageField from_1039[] = {
        IMAGE_FIELD(CraftRecord, drones, 1039),
        IMAGE_FIELD(CraftRecord, throttle, 1055),
        IMAGE_FIELD(CraftRecord, active, 1059),
        // Two in-flight bytes that nothing else uses hold the view's switches.
        IMAGE_FIELD(CraftRecord, interference_on, 1060),
        IMAGE_FIELD(CraftRecord, weapon_name_flag, 1061),
        IMAGE_FIELD(CraftRecord, glass_panel, 1062),
        IMAGE_FIELD(CraftRecord, weapons_armed, 1063),
        IMAGE_FIELD(CraftRecord, orbit_state, 1064),
        IMAGE_FIELD(CraftRecord, jammer, 1065),
        IMAGE_FIELD(CraftRecord, drive_running, 1066),
        IMAGE_FIELD(CraftRecord, reactor_online, 1067),
        IMAGE_FIELD(CraftRecord, sensor_mode, 1068),
        IMAGE_FIELD(CraftRecord, face_flag, 1069),
        IMAGE_FIELD(CraftRecord, pta, 1070),
        IMAGE_FIELD(CraftRecord, planetfall, 1071),
        IMAGE_FIELD(CraftRecord, scan_lock, 1072),
        IMAGE_FIELD(CraftRecord, control_bits, 1073),
        IMAGE_FIELD(CraftRecord, is_capital_ship, 1074),
        IMAGE_FIELD(CraftRecord, is_interceptor, 1075),
        IMAGE_FIELD(CraftRecord, is_shuttle, 1076),
        IMAGE_FIELD(CraftRecord, is_atv, 1077),
        IMAGE_FIELD(CraftRecord, is_spare, 1078),
        IMAGE_FIELD(CraftRecord, steer_to_target, 1079),
        IMAGE_FIELD(CraftRecord, lift, 1080),
        IMAGE_FIELD(CraftRecord, boost, 1081),
        IMAGE_FIELD(CraftRecord, boost_bits, 1082),
        IMAGE_FIELD(CraftRecord, incoming_fire, 1083),
        IMAGE_FIELD(CraftRecord, missile_lock, 1084),
        IMAGE_FIELD(CraftRecord, counter1085, 1085),
        IMAGE_FIELD(CraftRecord, counter1086, 1086),
        IMAGE_FIELD(CraftRecord, counter1087, 1087),
        IMAGE_FIELD(CraftRecord, camera_seat, 1088),
        IMAGE_FIELD(CraftRecord, command_bytes, 1089),
        IMAGE_FIELD(CraftRecord, bay_value1091, 1091),
        IMAGE_FIELD(CraftRecord, bay_value1095, 1095),
        IMAGE_FIELD(CraftRecord, command_vec, 1099),
        IMAGE_FIELD(CraftRecord, energy_reserve, 1111),
        IMAGE_FIELD(CraftRecord, solar_input, 1115),
        IMAGE_FIELD(CraftRecord, shield_charge, 1119),
        IMAGE_FIELD(CraftRecord, second_reserve, 1123),
        IMAGE_FIELD(CraftRecord, reactor_divisor1, 1127),
        IMAGE_FIELD(CraftRecord, reactor_divisor2, 1131),
        IMAGE_FIELD(CraftRecord, value1135, 1135),
        IMAGE_FIELD(CraftRecord, fuel, 1139),
        IMAGE_FIELD(CraftRecord, shield_charging, 1143),
        IMAGE_FIELD(CraftRecord, percent1147, 1147),
        IMAGE_FIELD(CraftRecord, percent1149, 1149),
        IMAGE_FIELD(CraftRecord, shield_setting, 1151),
        IMAGE_FIELD(CraftRecord, pilot_life, 1153),
        IMAGE_FIELD(CraftRecord, copilot_life, 1155),
        IMAGE_FIELD(CraftRecord, alt_control_mode, 1157),
        IMAGE_FIELD(CraftRecord, reserved1158, 1158),
        IMAGE_FIELD(CraftRecord, acceleration, 1159),
        IMAGE_FIELD(CraftRecord, hold_timer, 1163),
        IMAGE_FIELD(CraftRecord, pods, 1167),
        IMAGE_FIELD(CraftRecord, interference, 1171),
    };
    // clang-format on
    static const std::vector<ImageField> fields = [] {
        // The base rows are copied with their offsets unchanged, which relies on the dynamic
        // object lying at the very start of both the record and its image.
        const ImageRecord& base = dyn_object_layout();
        std::vector<ImageField> v(base.fields, base.fields + base.count);
        v.insert(v.end(), std::begin(from_601), std::end(from_601));
        append_array(v, 759, IMAGE_MEMBER_OFFSET(CraftRecord, probes), sizeof(ProbeSlot),
                     PROBE_SLOT_COUNT, probe_slot_layout);
        v.insert(v.end(), std::begin(from_1039), std::end(from_1039));
        // Five channels of 20 bytes run from 1186 to 1285, so aiming follows directly at 1286.
        // Changing the channel's image size or count would make the two overlap or leave a gap.
        append_array(v, 1186, IMAGE_MEMBER_OFFSET(CraftRecord, power), sizeof(PowerChannel),
                     POWER_CHANNEL_COUNT, power_channel_layout);
        v.push_back(IMAGE_FIELD(CraftRecord, aiming, 1286));
        return v;
    }();
    // The layout points into the vector's storage, so the vector has to be static too and must not
    // change after this.
    static const ImageRecord layout = {"CraftRecord", fields.data(), fields.size(),
                                       CRAFT_RECORD_IMAGE_SIZE};
    return layout;
}

// The image must hold at least CRAFT_RECORD_IMAGE_SIZE bytes, as must the buffer given to
// craft_record_write.
void craft_record_read(CraftRecord& r, const uint8_t* image) {
    image_read(craft_record_layout(), &r, image);
}

void craft_record_write(const CraftRecord& r, uint8_t* image) {
    image_write(craft_record_layout(), &r, image);
}

// Leaves a record with no kind: all five type flags are 0, and neither craft_index nor pods is
// set. craft_table_setup must run before code that depends on them, such as the systems tick,
// which picks its branch by these flags.
void craft_record_construct(CraftRecord* r) {
    r->rate_inputs = r->rate_filters = {0, 0, 0};
    r->shield_fuel = r->cloak_fuel = r->notice_minute = 0;
    std::memset(r->turn_setting, 0, sizeof r->turn_setting);
    r->departure_point = r->arrival_point = r->end_point = {0, 0, 0};
    craft_defaults(r);
    r->is_capital_ship = r->is_interceptor = r->is_shuttle = r->is_atv = r->is_spare = 0;
    // The dynamic-object part stays as it is but for its vectors and region.
    r->position = r->header_vector = {0, 0, 0};
    r->step_start = r->moved = r->velocity = r->tumble_axis = {0, 0, 0};
    r->destination = r->formation_offset = r->vector534 = r->return_point = {0, 0, 0};
}

// Does not release the pods; craft_table_free_pods does that for the whole table.
void craft_record_destroy(CraftRecord*) {}

void craft_table_init() {
    for (CraftRecord& r : craft_table) craft_record_construct(&r);
    // Hands the reset to the world code as a function pointer, so a world reset can restore the
    // craft records without naming this table.
    world_reset_craft_records = craft_table_reset;
}

// Also turns off nid_on, tacscan_on and cvd_on, which craft_table_setup switches on for every row
// but the first; they stay off until it runs again.
void craft_table_reset() {
    for (CraftRecord& r : craft_table) craft_defaults(&r);
}

void craft_table_setup() {
    for (int i = 0; i < CRAFT_COUNT; ++i) {
        CraftRecord& r = craft_table[i];
        r.active = 0;
        r.is_capital_ship = i == 0;
        r.is_interceptor = i >= 1 && i <= 4;
        r.is_shuttle = i >= 5 && i <= 8;
        r.is_atv = i >= 9 && i <= 12;
        r.is_spare = i == 13;
        r.region = nullptr;
        // A second set-up must not lose the first blocks.
        delete[] r.pods;
        // Needed for shuttles, which get no new block: they would otherwise keep the freed
        // address, and the next set-up would delete it a second time.
        r.pods = nullptr;
        if (!r.is_shuttle) {
            const int count = i == 0 ? CAPITAL_SHIP_POD_COUNT : 1;
            // The empty parentheses zero the new pods. The non-throwing form answers null on
            // failure, which is what the test below relies on.
            r.pods = new (std::nothrow) WeaponPod[count]();
            if (!r.pods) alloc_failed("diruruvi", __LINE__);
        }
        r.craft_index = static_cast<int16_t>(i);
        if (i != 0) r.nid_on = r.tacscan_on = r.cvd_on = 1;
    }
}

// Compares addresses with each row, so it needs no type information from the object. Null, or an
// object outside the table, answers null, which makes this a test for whether an object is a craft
// as well.
CraftRecord* craft_record_of(WorldObject* object) {
    for (CraftRecord& r : craft_table)
        if (object == &r) return &r;
    return nullptr;
}

const CraftRecord* craft_record_of(const WorldObject* object) {
    // The cast only reuses the search above; nothing is written through it, and the result is
    // const again.
    return craft_record_of(const_cast<WorldObject*>(object));
}

int craft_pod_count(const CraftRecord* craft) {
    if (!craft || !craft->pods) return 0;
    // Must match the counts allocated in craft_table_setup, as callers may index pods up to this
    // number. The capital ship is known by its address, so a copy of its record held elsewhere
    // would count 1.
    return craft == &craft_table[CRAFT_CAPITAL_SHIP] ? CAPITAL_SHIP_POD_COUNT : 1;
}

void craft_table_free_pods() {
    for (CraftRecord& r : craft_table) {
        delete[] r.pods;
        // With null in place craft_pod_count answers 0, and a repeated call or a later set-up
        // deletes nothing twice.
        r.pods = nullptr;
    }
}
