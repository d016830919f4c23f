#include "player/craft_table.h"

#include <cstring>
#include <iterator>
#include <new>

#include "core/fatal.h"
#include "world/region.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CraftRecord craft_table[CRAFT_COUNT];
CraftRecord* commanded_craft = nullptr;

// clang-format off
const ImageField power_channel_fields[] = {
    IMAGE_INT(PowerChannel, demand, 0, 4, 4),
    IMAGE_INT(PowerChannel, supplied, 4, 4, 4),
    IMAGE_INT(PowerChannel, third, 8, 4, 4),
    IMAGE_INT(PowerChannel, efficiency, 12, 4, 4),
    IMAGE_INT(PowerChannel, period, 16, 4, 4),
};
const size_t power_channel_field_count = std::size(power_channel_fields);
const ImageField weapon_pod_fields[] = {
    IMAGE_BYTES(WeaponPod, bytes, 0, 18),
};
const size_t weapon_pod_field_count = std::size(weapon_pod_fields);
// clang-format on

namespace {

// clang-format off
const ImageField craft_601_to_758[] = {
    IMAGE_INT(CraftRecord, control_vec601, 601, 12, 4),
    IMAGE_INT(CraftRecord, control_vec613, 613, 12, 4),
    IMAGE_INT(CraftRecord, turn_setting, 625, 12, 4),
    IMAGE_INT(CraftRecord, control_vec637, 637, 12, 4),
    IMAGE_BYTES(CraftRecord, camera_state, 649, 30),
    IMAGE_INT(CraftRecord, departure_point, 679, 12, 4),
    IMAGE_INT(CraftRecord, arrival_point, 691, 12, 4),
    IMAGE_INT(CraftRecord, end_point, 703, 12, 4),  // 713-714 are its top bytes
    IMAGE_INT(CraftRecord, pitch_input, 715, 2, 2),
    IMAGE_INT(CraftRecord, yaw_input, 717, 2, 2),
    IMAGE_INT(CraftRecord, roll_input, 719, 2, 2),
    IMAGE_INT(CraftRecord, throttle_lever, 721, 2, 2),
    IMAGE_INT(CraftRecord, value723, 723, 4, 4),
    IMAGE_INT(CraftRecord, key_setting, 727, 4, 4),
    IMAGE_PTR(CraftRecord, static_at, 731),
    IMAGE_INT(CraftRecord, display735, 735, 1, 1),
    IMAGE_INT(CraftRecord, display736, 736, 1, 1),
    IMAGE_INT(CraftRecord, mode737, 737, 1, 1),
    IMAGE_INT(CraftRecord, mode738, 738, 1, 1),
    IMAGE_INT(CraftRecord, mode739, 739, 1, 1),
    IMAGE_INT(CraftRecord, mode740, 740, 1, 1),
    IMAGE_INT(CraftRecord, launcher_kind, 741, 1, 1),
    IMAGE_INT(CraftRecord, mode742, 742, 1, 1),
    IMAGE_INT(CraftRecord, probe_launcher, 743, 1, 1),
    IMAGE_INT(CraftRecord, mode744, 744, 1, 1),
    IMAGE_INT(CraftRecord, mode745, 745, 1, 1),
    IMAGE_INT(CraftRecord, mode746, 746, 1, 1),
    IMAGE_INT(CraftRecord, mode747, 747, 1, 1),
    IMAGE_INT(CraftRecord, mode748, 748, 1, 1),
    IMAGE_INT(CraftRecord, mode749, 749, 1, 1),
    IMAGE_INT(CraftRecord, jump_setting, 750, 1, 1),
    // One word, also read as the launch byte at 752 (its high byte).
    IMAGE_INT(CraftRecord, flight_deck_word, 751, 2, 2),
    IMAGE_INT(CraftRecord, jump753, 753, 1, 1),
    IMAGE_INT(CraftRecord, weapon_setting, 754, 1, 1),
    IMAGE_PTR(CraftRecord, selected, 755),
};

const ImageField craft_1055_to_1185[] = {
    IMAGE_INT(CraftRecord, throttle, 1055, 4, 4),
    IMAGE_INT(CraftRecord, active, 1059, 1, 1),
    IMAGE_INT(CraftRecord, flag1060, 1060, 1, 1),
    IMAGE_INT(CraftRecord, flag1061, 1061, 1, 1),
    IMAGE_INT(CraftRecord, flag1062, 1062, 1, 1),
    IMAGE_INT(CraftRecord, weapons_armed, 1063, 1, 1),
    IMAGE_INT(CraftRecord, flag1064, 1064, 1, 1),
    IMAGE_INT(CraftRecord, jammer, 1065, 1, 1),
    IMAGE_INT(CraftRecord, drive_running, 1066, 1, 1),
    IMAGE_INT(CraftRecord, flag1067, 1067, 1, 1),
    IMAGE_INT(CraftRecord, sensor_mode, 1068, 1, 1),
    IMAGE_INT(CraftRecord, flag1069, 1069, 1, 1),
    IMAGE_INT(CraftRecord, pta, 1070, 1, 1),
    IMAGE_INT(CraftRecord, planetfall, 1071, 1, 1),
    IMAGE_INT(CraftRecord, scan_lock, 1072, 1, 1),
    IMAGE_INT(CraftRecord, control_bits, 1073, 1, 1),
    IMAGE_INT(CraftRecord, is_capital_ship, 1074, 1, 1),
    IMAGE_INT(CraftRecord, is_interceptor, 1075, 1, 1),
    IMAGE_INT(CraftRecord, is_shuttle, 1076, 1, 1),
    IMAGE_INT(CraftRecord, is_atv, 1077, 1, 1),
    IMAGE_INT(CraftRecord, is_spare, 1078, 1, 1),
    IMAGE_INT(CraftRecord, flag1079, 1079, 1, 1),
    IMAGE_INT(CraftRecord, lift, 1080, 1, 1),
    IMAGE_INT(CraftRecord, boost, 1081, 1, 1),
    IMAGE_INT(CraftRecord, boost_bits, 1082, 1, 1),
    IMAGE_INT(CraftRecord, incoming_fire, 1083, 1, 1),
    IMAGE_INT(CraftRecord, missile_lock, 1084, 1, 1),
    IMAGE_INT(CraftRecord, counter1085, 1085, 1, 1),
    IMAGE_INT(CraftRecord, counter1086, 1086, 1, 1),
    IMAGE_INT(CraftRecord, counter1087, 1087, 1, 1),
    IMAGE_INT(CraftRecord, camera_view, 1088, 1, 1),
    IMAGE_BYTES(CraftRecord, command_values, 1089, 10),
    IMAGE_INT(CraftRecord, command_vec, 1099, 12, 4),
    IMAGE_INT(CraftRecord, energy_reserve, 1111, 4, 4),
    IMAGE_INT(CraftRecord, solar_input, 1115, 4, 4),
    IMAGE_INT(CraftRecord, shield_charge, 1119, 4, 4),
    IMAGE_INT(CraftRecord, second_reserve, 1123, 4, 4),
    IMAGE_INT(CraftRecord, copy1127, 1127, 4, 4),
    IMAGE_INT(CraftRecord, copy1131, 1131, 4, 4),
    IMAGE_INT(CraftRecord, value1135, 1135, 4, 4),
    IMAGE_INT(CraftRecord, fuel, 1139, 4, 4),
    IMAGE_INT(CraftRecord, shield_charging, 1143, 4, 4),
    IMAGE_INT(CraftRecord, percent1147, 1147, 2, 2),
    IMAGE_INT(CraftRecord, percent1149, 1149, 2, 2),
    IMAGE_INT(CraftRecord, shield_setting, 1151, 2, 2),
    IMAGE_INT(CraftRecord, pilot_life, 1153, 2, 2),
    IMAGE_INT(CraftRecord, copilot_life, 1155, 2, 2),
    IMAGE_INT(CraftRecord, byte1157, 1157, 1, 1),
    IMAGE_INT(CraftRecord, reserved1158, 1158, 1, 1),
    IMAGE_INT(CraftRecord, value1159, 1159, 4, 4),
    IMAGE_INT(CraftRecord, value1163, 1163, 4, 4),
    IMAGE_PTR(CraftRecord, pods, 1167),
    IMAGE_INT(CraftRecord, interference, 1171, 15, 1),
};
// clang-format on

// Rows of an array of sub-records, each row of the sub-table moved to its
// place in the record.
void append_array(std::vector<ImageField>& v, uint16_t image_offset, size_t member_offset,
                  size_t image_stride, size_t member_stride, int count, const ImageField* sub,
                  size_t sub_count) {
    for (int i = 0; i < count; ++i)
        for (size_t k = 0; k < sub_count; ++k) {
            ImageField f = sub[k];
            f.offset = static_cast<uint16_t>(image_offset + i * image_stride + f.offset);
            f.member = member_offset + i * member_stride + f.member;
            v.push_back(f);
        }
}

void set_identity(Matrix34& m) {
    matrix_identity(m);
}

// The values that construction and world_reset both give.
void craft_defaults(CraftRecord* r) {
    r->region = nullptr;
    r->throttle_lever = 0;
    r->value723 = 0;
    r->static_at = nullptr;
    r->key_setting = 25;
    r->display735 = r->display736 = 3;
    r->mode738 = r->mode739 = r->mode740 = r->launcher_kind = r->mode742 = 0;
    r->probe_launcher = r->mode744 = 0;
    r->mode746 = r->mode747 = r->mode748 = r->mode749 = r->jump_setting = 0;
    r->flight_deck_word = 25593;
    r->jump753 = r->weapon_setting = 5;
    r->selected = nullptr;
    for (ProbeSlot& p : r->probes) probe_slot_clear(&p);
    for (WorldObject*& d : r->drones) d = nullptr;
    r->throttle = 0;
    r->active = r->flag1060 = 0;
    r->flag1061 = 1;
    r->flag1062 = r->weapons_armed = r->flag1064 = r->jammer = r->drive_running = r->flag1067 = 0;
    r->sensor_mode = 2;
    r->flag1069 = r->pta = r->planetfall = r->scan_lock = r->control_bits = 0;
    r->flag1079 = r->lift = r->boost = r->boost_bits = 0;
    r->incoming_fire = r->missile_lock = r->counter1085 = r->counter1086 = r->counter1087 = 0;
    r->camera_view = 0;
    r->command_vec = {0, 0, 0};
    r->energy_reserve = r->solar_input = r->shield_charge = r->shield_charging = 0;
    r->value1159 = r->value1163 = 0;
    r->second_reserve = 29999;
    r->copy1127 = r->copy1131 = r->value1135 = 20000;
    r->fuel = 100000000;
    r->percent1147 = r->percent1149 = r->pilot_life = r->copilot_life = 100;
    r->shield_setting = 20;
    r->byte1157 = 0;
    std::memset(r->interference, 0, sizeof r->interference);
    for (int k = 0; k < POWER_CHANNEL_COUNT; ++k) {
        PowerChannel& c = r->power[k];
        c.demand = c.supplied = c.third = c.period = 0;
        c.efficiency = 256;
    }
    r->power[0].period = 1000;
    r->power[2].third = 1000;
    r->power[2].period = 200;
    set_identity(r->aiming);
}

struct CraftTableStart {
    CraftTableStart() { craft_table_init(); }
};
const CraftTableStart craft_table_start;

}  // namespace

const std::vector<ImageField>& craft_record_fields() {
    static const std::vector<ImageField> fields = [] {
        std::vector<ImageField> v = dyn_object_fields();
        v.insert(v.end(), std::begin(craft_601_to_758), std::end(craft_601_to_758));
        append_array(v, 759, offsetof(CraftRecord, probes), PROBE_SLOT_IMAGE_SIZE,
                     sizeof(ProbeSlot), PROBE_SLOT_COUNT, probe_slot_fields,
                     probe_slot_field_count);
        for (int i = 0; i < 4; ++i)
            v.push_back(ImageField{static_cast<uint16_t>(1039 + 4 * i), 4, 4, ImageKind::Pointer,
                                   offsetof(CraftRecord, drones) + i * sizeof(WorldObject*),
                                   "drones"});
        v.insert(v.end(), std::begin(craft_1055_to_1185), std::end(craft_1055_to_1185));
        append_array(v, 1186, offsetof(CraftRecord, power), POWER_CHANNEL_IMAGE_SIZE,
                     sizeof(PowerChannel), POWER_CHANNEL_COUNT, power_channel_fields,
                     power_channel_field_count);
        v.push_back(IMAGE_INT(CraftRecord, aiming, 1286, 48, 4));
        return v;
    }();
    return fields;
}

void craft_record_read(CraftRecord& r, const uint8_t* image) {
    const auto& f = craft_record_fields();
    image_read(f.data(), f.size(), &r, image);
}

void craft_record_write(const CraftRecord& r, uint8_t* image) {
    const auto& f = craft_record_fields();
    image_write(f.data(), f.size(), &r, image);
}

void craft_record_construct(CraftRecord* r) {
    r->control_vec601 = r->control_vec613 = r->control_vec637 = {0, 0, 0};
    std::memset(r->turn_setting, 0, sizeof r->turn_setting);
    r->departure_point = r->arrival_point = r->end_point = {0, 0, 0};
    craft_defaults(r);
    r->is_capital_ship = r->is_interceptor = r->is_shuttle = r->is_atv = r->is_spare = 0;
    // The dynamic-object part stays as it is but for its vectors and region.
    r->position = r->header_vector = {0, 0, 0};
    r->step_start = r->moved = r->velocity = r->tumble_axis = {0, 0, 0};
    r->destination = r->formation_offset = r->vector534 = r->return_point = {0, 0, 0};
}

void craft_record_destroy(CraftRecord*) {}

void craft_table_init() {
    for (CraftRecord& r : craft_table) craft_record_construct(&r);
    world_reset_craft_records = craft_table_reset;
}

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
        r.pods = nullptr;
        if (!r.is_shuttle) {
            const int count = i == 0 ? CAPITAL_SHIP_POD_COUNT : 1;
            r.pods = new (std::nothrow) WeaponPod[count]();
            if (!r.pods) alloc_failed("diruruvi", __LINE__);
        }
        r.craft_index = static_cast<int16_t>(i);
        if (i != 0) r.mode748 = r.mode749 = r.jump_setting = 1;
    }
}

void craft_table_free_pods() {
    for (CraftRecord& r : craft_table) {
        delete[] r.pods;
        r.pods = nullptr;
    }
}
