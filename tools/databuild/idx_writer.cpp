/*
 * Fills eight .idx tables with sample data and puts them in library 1. The systems, power, items,
 * weapons, planet and star tables are arrays of fixed-size records: a builder makes a zeroed
 * buffer, fills one struct per record and gives it to put_record. The navdata and message tables
 * are runs of zero-terminated strings instead. The tables are tied together by shared names and
 * numbers: ship_systems feeds both the systems and the messages, and planets name the star systems
 * that idx_stars writes. idx_sample_tables collects the results, either for the library or for
 * installing directly.
 */
#include "tools/databuild/idx_writer.h"

#include <cstdio>
#include <iterator>
#include <map>

#include "player/idx_tables.h"
#include "tools/databuild/sample.h"

namespace databuild {

// Fills the whole field: the text, cut to width - 1 characters, then zeros up to the end, so the
// field is terminated even when the text is too long. With a width of 4, EARTH is stored as E, A,
// R and a zero.
void idx_put_text(char* field, size_t width, const std::string& text) {
    for (size_t i = 0; i < width; ++i) field[i] = i + 1 < width && i < text.size() ? text[i] : 0;
}

namespace {

// Writes record n at byte n * layout.size. Nothing here grows the buffer, so it must have its full
// size beforehand, and the record size a builder allocates with has to equal layout.size, or the
// last records would miss their places.
template <class R>
void put_record(std::vector<uint8_t>& b, int n, const ImageRecord& layout, const R& record) {
    image_write(layout, &record, b.data() + static_cast<size_t>(n) * layout.size);
}

// The format must take exactly one int, and the result is cut to 63 characters. Message texts that
// contain %s are stored without passing through here.
std::string numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The capital ship's systems, slot order.
const char* const ship_systems[53] = {
    "HELM CONTROL",         "BRIDGE SYSTEMS",     "NAVITRON",
    "MEDICAL MONITOR",      "COMMLINK",           "LIFE SUPPORT",
    "TRANSPORTER",          "OPERATIONS CONSOLE", "PERSONNEL QTRS 1",
    "TROOP QTRS 1",         "PERSONNEL QTRS 2",   "TROOP QTRS 2",
    "TACTICAL COMPUTER",    "COMMS ARRAY",        "CORRIDOR AIR PLANT",
    "LOGISTIX COMPUTER",    "OFFICERS QTRS",      "MEDIBAY",
    "RESEARCH LAB",         "DETENTION HOLD",     "DECK 2 POWER GRID",
    "CARGO BAY 1",          "CARGO BAY 2",        "CLONING BAY",
    "DECK 3 POWER GRID",    "WEAPONS POD 1",      "MINE LAUNCHER",
    "FORE LASER TURRET",    "WEAPONS POD 2",      "TRACTOR BEAM",
    "PROBE LAUNCHER",       "ENGINEERING",        "LAUNCH CATAPULT 1",
    "LAUNCH CATAPULT 2",    "INTERCEPTOR BAY 1",  "INTERCEPTOR BAY 2",
    "INTERCEPTOR BAY 3",    "INTERCEPTOR BAY 4",  "REACTOR COOLANT",
    "FUSION REACTOR",       "MAIN DRIVE",         "SOLAR COLLECTORS",
    "NUCLEAR REACTOR",      "FLIGHT DECK",        "DEFLECTOR ARRAY",
    "HYPERDRIVE",           "SHUTTLE LAUNCH BAY", "SENSOR ARRAY",
    "TROOP DEPLOYMENT BAY", "MID LASER TURRET",   "AFT LASER TURRET",
    "HULL ARMOUR",          "SHIELD GENERATOR",
};
// Records 53 to 68 of the systems table, after the ship's 53. With the 12 shuttle and 14 ATV
// systems below, the four lists name 95 records. idx_systems finds a name by subtracting its
// group's first record, so a change in the length of a list means changing the bounds there as
// well.
const char* const interceptor_systems[16] = {
    "IC HULL",         "IC SHIELDS",      "IC ENGINES",      "IC THRUSTERS",
    "IC COMMS",        "IC SENSORS",      "IC REACTOR",      "IC FLIGHT CONTROL",
    "IC PYLONS",       "IC LIFE SUPPORT", "IC TARGETING",    "IC LASER",
    "IC MISSILE RACK", "IC NAVIGATION",   "IC EJECTION POD", "IC COCKPIT",
};
const char* const shuttle_systems[12] = {
    "SC HULL",    "SC ENGINES",      "SC COMMS",        "SC THRUSTERS",
    "SC SHIELDS", "SC SENSORS",      "SC REACTOR",      "SC FLIGHT CONTROL",
    "SC CLAMPS",  "SC LIFE SUPPORT", "SC LANDING GEAR", "SC CARGO HOLD",
};
const char* const atv_systems[14] = {
    "ATV CHASSIS",     "ATV DRIVE",  "ATV TRACKS",       "ATV COMMS",      "ATV SENSORS",
    "ATV POWER CELLS", "ATV TURRET", "ATV ARMOUR",       "ATV SUSPENSION", "ATV NAVIGATION",
    "ATV WINCH",       "ATV LIGHTS", "ATV LIFE SUPPORT", "ATV CARGO HOLD",
};

// Ship systems whose unit is a mount of interchangeable variants (the one
// fitted decides the unit): the reactor, the main drive, the hull armour and
// the shield generator.
int16_t ship_unit(int slot) {
    // The four mounts get 990 to 993, clear of the 100 + slot numbers of the ordinary systems:
    // slot 27, for instance, gets 127. idx_systems goes on with 100 + t for the craft, whose units
    // therefore start at 153.
    switch (slot) {
        case 39:
            return 990;
        case 40:
            return 991;
        case 51:
            return 992;
        case 52:
            return 993;
        case 19:
            return 999;  // built into the hull
        default:
            return static_cast<int16_t>(100 + slot);
    }
}

// Position is the record number in the power table; idx_power picks out entries 5, 6 and 18 by
// number, so the order matters.
const char* const power_names[19] = {
    "WEAPON SYSTEMS", "CORRIDOR AIR",   "ROOM AIR",          "SHIELDS",      "HYPERDRIVE",
    "SENSORS",        "COMMUNICATIONS", "TACTICAL COMPUTER", "NAVIGATION",   "MEDICAL SYSTEMS",
    "RESEARCH LAB",   "GRAVITY",        "CARGO HANDLING",    "TRACTOR BEAM", "LAUNCH CONTROL",
    "PROBE LAUNCHER", "TRANSPORTER",    "DETENTION FIELD",   "CLONING BAY",
};

// A fixed entry of the items table; kind is its record number. idx_items looks entries up through
// a map, so their order is free and of two with the same kind the later one counts. Kinds 257 to
// 285 and 341 upwards are dealt with before the map is asked, so an entry with such a number would
// have no effect.
struct NamedItem {
    int kind;
    const char* name;
    uint8_t storage_class;
    int16_t weight;
    int16_t default_stock;
};

// The kinds the game refers to by number: the variants of the four mounts
// (reactors, main drives, hull armour, shield generators), and the special
// cargo named as the cargo list names it (332 and 336 are the last shield
// generator and reactor).
const NamedItem named_items[] = {
    {9, "MARINE COMBAT KIT", 1, 2, 40},
    {25, "MEDICAL KITS", 1, 1, 50},
    {26, "FOOD SUPPLIES", 0, 1, 500},
    {38, "ANTIDOTES", 1, 1, 40},
    {58, "HYPERDRIVE FUEL", 5, 1, 250},
    {67, "REACTOR FUEL", 5, 1, 5000},
    {71, "INTERCEPTOR FUEL", 5, 1, 20000},
    {85, "VOLATILE GAS", 0, 2, 0},
    {92, "UNSTABLE ISOTOPES", 0, 2, 0},
    {94, "REACTIVE CRYSTALS", 0, 2, 0},
    {98, "REPLACEMENT ATV", 0, 400, 0},
    {168, "REPLACEMENT INTERCEPTOR", 0, 300, 0},
    {225, "REPLACEMENT SHUTTLE", 0, 500, 0},
    {188, "REPLACEMENT DRONE", 0, 150, 0},
    {196, "SURVEY PROBE", 3, 5, 6},
    {197, "TACTICAL PROBE", 3, 5, 6},
    {198, "DEEP SPACE PROBE", 3, 5, 6},
    {171, "FUSION REACTOR MK1", 1, 20, 0},
    {185, "FUSION REACTOR MK2", 1, 20, 0},
    {170, "FUSION REACTOR MK3", 1, 20, 0},
    {242, "FUSION REACTOR MK4", 1, 20, 0},
    {144, "FUSION REACTOR MK5", 1, 20, 0},
    {251, "FUSION REACTOR MK6", 1, 20, 0},
    {232, "MAIN DRIVE MK1", 1, 30, 0},
    {133, "MAIN DRIVE MK2", 1, 30, 0},
    {138, "MAIN DRIVE MK3", 1, 30, 0},
    {194, "MAIN DRIVE MK4", 1, 30, 0},
    {193, "MAIN DRIVE MK5", 1, 30, 0},
    {244, "HULL ARMOUR MK1", 1, 10, 0},
    {245, "HULL ARMOUR MK2", 1, 10, 0},
    {246, "HULL ARMOUR MK3", 1, 10, 0},
    {247, "HULL ARMOUR MK4", 1, 10, 0},
    {231, "SHIELD GENERATOR MK1", 1, 5, 0},
    {176, "SHIELD GENERATOR MK2", 1, 5, 0},
    {177, "SHIELD GENERATOR MK3", 1, 5, 0},
    {178, "SHIELD GENERATOR MK4", 1, 5, 0},
    {331, "HYPERION SUBSPACE DEVICE", 2, 1, 0},
    {332, "TACYON ANAGRAM SHIELD", 2, 5, 0},
    {333, "TRANS-MATRIX CLOAKING DEVICE", 2, 1, 0},
    {334, "R.A.N.D.O.M. WEAPON", 2, 1, 0},
    {335, "R.A.N.D.O.M. DECODER", 2, 1, 0},
    {336, "KARANIAN MACH IV REACTOR", 2, 20, 0},
    {337, "ENHANCED NAVIGATION MODULE", 2, 1, 0},
    {338, "CELESTIAL ORB", 2, 1, 0},
    {339, "J.A.C.", 2, 1, 0},
    {340, "PHASED ARRAY IOD", 2, 1, 0},
};

// Weapons: code 257 + record; families share their first three letters.
const char* const weapon_names[29] = {
    "LSR LIGHT LASER", "LSR PULSE LASER",  "MSL STINGER",      "MSL HORNET",     "MSL WASP",
    "PLS PLASMA BOLT", "PLS PLASMA LANCE", "ION ION CANNON",   "ION ION STORM",  "MAS MASS DRIVER",
    "MAS RAIL GUN",    "TOR PHOTON TORP",  "TOR QUANTUM TORP", "EMP PULSE MINE", "EMP SHOCK MINE",
    "FLK FLAK BURST",  "FLK FLAK CLOUD",   "DSR DISRUPTOR",    "BEA HEAVY BEAM", "DSR DISRUPTOR II",
    "BEA TURRET BEAM", "ANT ANTIMATTER",   "BEA POINT BEAM",   "SEK SEEKER",     "SEK SEEKER SWARM",
    "NUK WARHEAD",     "NUK NOVA WARHEAD", "CRU CRUISE MSL",   "CRU STRIKE MSL",
};

// A place with a fixed name. Its position in named_places is its record number in the planet
// table, and SOL is the name idx_stars gives to star record 0.
struct Place {
    const char* name;
    const char* system;
    char type;
    const char* stem;
};

// The sample universe has one region with places, EARTHZ: every place lies
// in it, so that docking anywhere leaves a start region a restart can find.
const Place named_places[] = {
    {"EARTH", "SOL", 'B', "EARTH"},
    {"RUZORIHQ", "SOL", 'M', "EARTH"},
    {"LUNA", "SOL", 'M', "EARTH"},
    {"MARS", "SOL", 'M', "EARTH"},
};

// Each star system's cell of the galaxy chart (letter A-J from the left,
// digit 9-0 from the top). None lies where the chart's own texts go (the
// status lines over A-E of rows 0 and 1, the warning line along row 9 from
// the left), in the corner under the logo and the icon bar (I9, J9) or in
// the exit cell J0; some lie in the middle window (C-H x 2-7), some outside.
const char* const star_cells[25] = {"D5", "C7", "E7", "G7", "H6", "D3", "F4", "H3", "C2",
                                    "E2", "G2", "F6", "C4", "G4", "E5", "A7", "B4", "A2",
                                    "I8", "J5", "I2", "G9", "H8", "F0", "J3"};

// The star system of place p and its number among that system's places.
int place_system(int p, int* nth) {
    // The named places fill 0 to 3 and all belong to system 0. After them place 4 is the first of
    // system 5, while systems 1 to 4 get their first place only at 24 to 27, because their turn in
    // the first round went to the named places. That is why one is taken off for them: place 24 is
    // number 24 / 24 - 1 = 0 of system 1, and place 28 is number 1 of system 5.
    if (p < static_cast<int>(std::size(named_places))) {
        *nth = p;
        return 0;  // SOL
    }
    // Systems 1..24 take places p with p % 24 = system - 1, from place 4 on.
    const int system = 1 + p % 24;
    *nth = p / 24 - (system - 1 < 4 ? 1 : 0);
    return system;
}

}  // namespace

ChartPoint chart_marker(int p) {
    int nth = 0;
    const int s = place_system(p, &nth);
    // Four spots far apart, shifted a little per system; the names drawn to
    // the right of the markers stay on the chart.
    static const ChartPoint spots[4] = {{70, 70}, {230, 60}, {150, 160}, {270, 210}};
    // The shift depends on the system alone, so places of one system keep the distances between
    // the spots. Place 28, number 1 of system 5, starts from (230, 60) and moves by 65 % 40 = 25
    // and 35 % 30 = 5 to (255, 65). No marker passes column 309 or row 239. A fifth place in a
    // system would fall on the spot of the first.
    const ChartPoint& at = spots[nth % 4];
    return {at.column + (s * 13) % 40, at.row + (s * 7) % 30};
}

namespace {

// Holds just the messages with a text of their own, by message number; idx_messages fills in the
// numbers left out. Assigning a number twice keeps the later text.
std::map<int, std::string> message_texts() {
    std::map<int, std::string> m;
    struct Pair {
        int on, off;
        const char* who;
    };
    const Pair duty[] = {{165, 164, "FLIGHT OFFICER"}, {184, 183, "NAVIGATIONS OFFICER"},
                         {210, 209, "COMMS OFFICER"},  {328, 327, "TACTICAL OFFICER"},
                         {404, 403, "COMBAT OFFICER"}, {449, 448, "MEDICAL OFFICER"},
                         {541, 540, "CHIEF ENGINEER"}, {576, 575, "RESEARCH ENGINEER"}};
    for (const Pair& p : duty) {
        m[p.on] = std::string(p.who) + " ON STATION";
        m[p.off] = std::string(p.who) + " OFF STATION";
    }
    // Each kind of message takes four numbers in a row, one per craft: 197 to 200 report lost
    // contact with interceptors 1 to 4. The numbers count from n = 0, the craft in the text from
    // 1.
    for (int n = 0; n < 4; ++n) {
        const int c = n + 1;
        m[197 + n] = numbered("LOST CONTACT WITH INTERCEPTOR %d", c);
        m[201 + n] = numbered("LOST CONTACT WITH SHUTTLE %d", c);
        m[205 + n] = numbered("LOST CONTACT WITH ATV %d", c);
        m[211 + n] = numbered("INTERCEPTOR %d LAUNCHED", c);
        m[219 + n] = numbered("INTERCEPTOR %d DOCKED", c);
        m[223 + n] = numbered("INTERCEPTOR %d CREW HAS EJECTED", c);
        m[227 + n] = numbered("INTERCEPTOR %d ESCAPE POD RECOVERED", c);
        m[235 + n] = numbered("WE HAVE LOST INTERCEPTOR %d", c);
        m[251 + n] = numbered("SHUTTLE %d LAUNCHED", c);
        m[259 + n] = numbered("SHUTTLE %d IS BACK ABOARD", c);
        m[263 + n] = numbered("WE HAVE LOST SHUTTLE %d", c);
    }
    m[391] = "MARINE EQUIPMENT IS RUNNING LOW";
    m[392] = "WE ARE OUT OF MARINE EQUIPMENT";
    m[402] = "MORE MARINES ARE READY";
    for (int d = 0; d < 4; ++d) m[406 + d] = numbered("RADIATION DETECTED ON DECK %d", d + 1);
    // Replaces the "DECK 4" text the loop above has just stored under 409, so it has to stay after
    // the loop.
    m[406 + 3] = "RADIATION DETECTED ON THE SUB DECK";
    m[416] = "FOOD SUPPLIES ARE LOW";
    m[417] = "FOOD SUPPLIES ARE CRITICAL";
    m[418] = "WE ARE OUT OF FOOD";
    m[419] = "MEDICAL KITS ARE LOW";
    m[420] = "MEDICAL KITS ARE CRITICAL";
    m[421] = "WE ARE OUT OF MEDICAL KITS";
    m[422] = "ANTIDOTES ARE LOW";
    m[423] = "ANTIDOTES ARE CRITICAL";
    m[424] = "WE ARE OUT OF ANTIDOTES";
    for (int s = 0; s < 53; ++s) {
        // The name messages follow the slot order except for a few swaps.
        static const int name_message[53] = {450, 451, 452, 453, 454, 455, 456, 457, 458, 460, 459,
                                             461, 462, 463, 464, 465, 466, 467, 468, 469, 470, 471,
                                             472, 473, 474, 475, 477, 497, 476, 478, 479, 480, 481,
                                             482, 483, 484, 485, 486, 487, 488, 502, 489, 490, 491,
                                             492, 494, 495, 493, 496, 498, 499, 500, 501};
        // name_message holds each number from 450 to 502 once, so no name overwrites another. Slot
        // 27, the fore laser turret, goes to 497 and slot 28, the second weapons pod, to 476. A
        // new entry must keep the numbers distinct, or one system's name would be lost.
        m[name_message[s]] = ship_systems[s];
    }
    const char* fuels[3] = {"REACTOR FUEL", "INTERCEPTOR FUEL", "HYPERDRIVE FUEL"};
    // Three blocks of three, with the fuels in the same order in each: hyperdrive fuel, f = 2, has
    // 525 for low, 528 for critical and 531 for none left.
    for (int f = 0; f < 3; ++f) {
        m[523 + f] = std::string(fuels[f]) + " IS LOW";
        m[526 + f] = std::string(fuels[f]) + " IS CRITICAL";
        m[529 + f] = std::string("WE ARE OUT OF ") + fuels[f];
    }
    // The %s in these four goes into the file as it stands; nothing in this builder fills it.
    m[536] = "%s IS DAMAGED";
    m[537] = "%s IS DESTROYED";
    m[538] = "REPAIRS UNDER WAY ON %s";
    m[539] = "REPAIRS COMPLETED ON %s";
    m[542] = "VOLATILE GAS IN A DAMAGED CARGO BAY";
    m[543] = "REACTIVE CRYSTALS IN A DAMAGED CARGO BAY";
    m[544] = "UNSTABLE ISOTOPES IN A DAMAGED CARGO BAY";
    m[545] = "THE CARGO BAY IS ABOUT TO BLOW";
    const char* finds[9] = {"AN ALIEN ARTEFACT", "A STAR CHART",       "A CRYSTAL MATRIX",
                            "A DATA CORE",       "A XENO SAMPLE",      "A CLONING SERUM",
                            "A NANITE SWARM",    "A DARK MATTER VIAL", ""};
    for (int i = 0; i < 8; ++i) m[556 + i] = std::string("WE ARE STUDYING ") + finds[i];
    m[564] = "WE ARE STUDYING A VIAL OF DARK MATTER";
    return m;
}

}  // namespace

// Makes one record for every system, the ship's first and then those of the interceptor, shuttle
// and ATV. A record holds the name, the marker on the picture, the parts list with the unit at its
// head, and the repair factor. The last branch takes all that is left, so SYSTEMS_RECORDS may not
// go beyond the 95 names.
std::vector<uint8_t> idx_systems() {
    std::vector<uint8_t> b(SYSTEMS_RECORDS * SYSTEMS_RECORD_SIZE, 0);
    for (int t = 0; t < SYSTEMS_RECORDS; ++t) {
        SystemRecord s{};
        std::string name;
        int16_t unit;
        if (t < 53) {
            name = ship_systems[t];
            unit = ship_unit(t);
        } else if (t < 69) {
            name = interceptor_systems[t - 53];
            unit = static_cast<int16_t>(100 + t);
        } else if (t < 81) {
            name = shuttle_systems[t - 69];
            unit = static_cast<int16_t>(100 + t);
        } else {
            name = atv_systems[t - 81];
            unit = static_cast<int16_t>(100 + t);
        }
        idx_put_text(s.name, name);
        // The marker on the deck or craft picture: a grid of four columns
        // over the schematic, the leader to a label box right of the icon
        // (every other one bent down to a second point and a second box).
        // The last system of a few units has no icon: it is picked by its
        // list row only.
        const int first = t < 12   ? 0
                          : t < 24 ? 12
                          : t < 44 ? 24
                          : t < 53 ? 44
                          : t < 69 ? 53
                          : t < 81 ? 69
                                   : 81;
        // Position within the picture's own group. The ship's 53 systems are split into four
        // groups starting at 0, 12, 24 and 44, and each craft type is a group of its own, so the
        // grid starts afresh at the top left for each.
        const int i = t - first;
        // 11, 43, 68 and 94 are the last systems of their groups. They skip this block and keep
        // the zeros from the initialiser for the icon, leader and boxes.
        if (t != 11 && t != 43 && t != 68 && t != 94) {
            // System 29 has i = 5, so column 1 and row 1 of the grid: x = 70 + 64 = 134, y = 30 +
            // 40 = 70. Its leader runs from (150, 78) to (158, 78), where the label box begins.
            const int16_t x = static_cast<int16_t>(70 + (i % 4) * 64);
            const int16_t y = static_cast<int16_t>(30 + (i / 4) * 40);
            s.icon_x = x;
            s.icon_y = y;
            s.leader[0] = static_cast<int16_t>(x + 16);
            s.leader[1] = static_cast<int16_t>(y + 8);
            s.leader[2] = static_cast<int16_t>(x + 24);
            s.leader[3] = static_cast<int16_t>(y + 8);
            s.label_box[0] = static_cast<int16_t>(x + 24);
            s.label_box[1] = static_cast<int16_t>(y + 5);
            s.label_box[2] = static_cast<int16_t>(x + 30);
            s.label_box[3] = static_cast<int16_t>(y + 11);
            // Odd positions get the bend as well. For system 29 the leader goes on to (158, 90),
            // the middle of the top edge of a second box from (156, 90) to (160, 94). Even
            // positions leave these fields zero.
            if (i % 2) {
                s.leader_end[0] = static_cast<int16_t>(x + 24);
                s.leader_end[1] = static_cast<int16_t>(y + 20);
                s.second_box[0] = static_cast<int16_t>(x + 22);
                s.second_box[1] = static_cast<int16_t>(y + 20);
                s.second_box[2] = static_cast<int16_t>(x + 26);
                s.second_box[3] = static_cast<int16_t>(y + 24);
            }
        }
        // The unit, then one to five spare parts; the mid laser turret
        // needs 9 parts and the fore laser turret 19, which the panels page.
        const int count = t == 49 ? 10 : (t == 27 ? 20 : 1 + t % 6);
        // The count includes the unit in parts[0]. With 1 + t % 6 it runs from 1 to 6, and a
        // system whose number divides by 6 has the unit alone. The parts array has to hold at
        // least the 20 entries of system 27.
        s.part_count = static_cast<int16_t>(count);
        s.parts[0] = unit;
        // Spare parts are item kinds 86 to 115, since the remainder is taken before 86 is added.
        // System 10 has four: 99, 102, 105 and 108. The two long lists step by 1 instead of 3,
        // because steps of 3 come round again after ten parts; system 27's 19 spares are 114, 115
        // and then 86 to 102, with no kind twice.
        for (int i = 1; i < count; ++i)
            s.parts[i] = static_cast<int16_t>(86 + (count > 6 ? t + i : t + 3 * i) % 30);
        s.repair_factor = static_cast<int16_t>(2 + t % 11);
        put_record(b, t, system_record_layout, s);
    }
    return b;
}

// Makes the power table. Each default setting lies above the required one: 5 or 9 against 3, and
// 20 against 10 for record 18. Over the 19 names the defaults come to 16 * 5 + 2 * 9 + 20 = 118,
// and without records 13 and 18 to the 93 given below.
std::vector<uint8_t> idx_power() {
    std::vector<uint8_t> b(POWER_RECORDS * POWER_RECORD_SIZE, 0);
    for (int c = 0; c < POWER_RECORDS; ++c) {
        PowerRecord p{};
        idx_put_text(p.name, power_names[c]);
        // Defaults add up to less than one reactor gives (93 of 100, 13 and
        // 18 off), so a new game's ship is not overloaded where it has no
        // solar input; communications and the view screen (5, 6) get more.
        p.default_setting = c == 18 ? 20 : (c == 5 || c == 6) ? 9 : 5;
        p.required = c == 18 ? 10 : 3;
        put_record(b, c, power_record_layout, p);
    }
    return b;
}

std::vector<uint8_t> idx_items() {
    std::vector<uint8_t> b(ITEMS_RECORDS * ITEMS_RECORD_SIZE, 0);
    std::map<int, const NamedItem*> named;
    // Maps a kind to its entry in named_items. The pointers stay good because that array is
    // static.
    for (const NamedItem& n : named_items) named[n.kind] = &n;
    const char* const people[17] = {"COMMANDER",       "CHIEF ENGINEER",   "FLIGHT OFFICER",
                                    "COMMS OFFICER",   "NAVIGATIONS OFF.", "COMBAT OFFICER",
                                    "MEDICAL OFFICER", "RESEARCH ENG.",    "TACTICAL OFFICER",
                                    "PILOT",           "SYSTEM ENGINEER",  "FLIGHT ENGINEER",
                                    "MEDIC",           "MARINE",           "GUEST",
                                    "PRISONER",        "INTRUDER"};
    // The order of the tests decides what a kind becomes: crew groups from 341, weapons from 257
    // to 285, the named items, then ores from 42 to 94, then numbered fillers. The named items
    // must be tested before the ores, since kinds such as 58, 67 and 71 lie in the ore range and
    // would otherwise lose their names and stock.
    for (int k = 0; k < ITEMS_RECORDS; ++k) {
        std::string name;
        uint8_t storage_class;
        int16_t weight, stock = 0;
        if (k >= 341) {
            // Seventeen groups, so kinds 341 to 357; a larger ITEMS_RECORDS would read past the
            // list. These are the kinds given storage class 4.
            name = people[k - 341];
            storage_class = 4;
            weight = 1;
        } else if (k >= 257 && k <= 285) {
            // Weapon w is kind 257 + w, the same numbering sample_weapon_name uses. The kinds that
            // get a stock of 20 below are the three BEA and the two CRU weapons, while the other
            // weapons get 4.
            name = weapon_names[k - 257];
            storage_class = 1;
            weight = 2;
            // Enough of the mounts' and launchers' loads to reload them.
            stock = (k == 275 || k == 277 || k == 279 || k == 284 || k == 285) ? 20 : 4;
        } else if (named.count(k)) {
            const NamedItem* n = named[k];
            name = n->name;
            storage_class = n->storage_class;
            weight = n->weight;
            stock = n->default_stock;
        } else if (k >= 42 && k <= 94) {
            name = numbered("ORE %d", k);
            storage_class = 0;
            weight = 3;
        } else {
            name = numbered("ITEM %d", k);
            // Fillers take classes 0 to 3 in turn, so they never land in 4, the crew groups, or 5,
            // which is given the FUEL text further down.
            storage_class = static_cast<uint8_t>(k % 4);
            weight = static_cast<int16_t>(1 + k % 5);
        }
        ItemRecord item{};
        idx_put_text(item.name, name);
        // Prices run from 50 to 1025 and repeat every 40 kinds: kind 196 has 196 % 40 = 36 and
        // costs 950.
        item.price = 50 + 25 * (k % 40);
        item.storage_class = storage_class;
        idx_put_text(item.origin, k % 3 == 0 ? "EA" : (k % 3 == 1 ? "MA" : "LU"));
        idx_put_text(item.trade_text, storage_class == 5 ? "FUEL" : "GOODS");
        item.weight = weight;
        item.default_stock = stock;
        // Market bases from a rare item's (below 10: a stock of 0 or 1) to a
        // common one's (17250 and up: more than 32767 at tech level 9); the
        // crew groups always offer recruits.
        static const int16_t BASES[8] = {5, 40, 120, 400, 1500, 6000, 17250, 21000};
        // Other kinds take the eight bases in turn, so kind 196, with 196 % 8 = 4, gets 1500. The
        // crew groups lie between 40 and 89 whatever their kind.
        item.market_quantity = k >= 341 ? static_cast<int16_t>(40 + k % 50) : BASES[k % 8];
        put_record(b, k, item_record_layout, item);
    }
    return b;
}

// The reverse of the numbering in idx_items: kind 274 is weapon 17, DSR DISRUPTOR. A kind outside
// 257 to 285 gives an empty string rather than reading past the list.
std::string sample_weapon_name(int32_t kind) {
    return kind >= 257 && kind < 257 + 29 ? weapon_names[kind - 257] : "";
}

// Makes the weapons table. Minimum ranges run from 0 to 400 and maximum ranges from 2000 to 5000,
// so the minimum stays below the maximum for every weapon. Weapon 13 gets 300 and 5000.
std::vector<uint8_t> idx_weapons() {
    std::vector<uint8_t> b(WEAPONS_RECORDS * WEAPONS_RECORD_SIZE, 0);
    for (int w = 0; w < WEAPONS_RECORDS; ++w) {
        WeaponRecord r{};
        idx_put_text(r.name, weapon_names[w]);
        r.min_range = static_cast<int16_t>(w % 5 == 0 ? 0 : 100 * (w % 5));
        r.max_range = static_cast<int16_t>(2000 + 500 * (w % 7));
        idx_put_text(r.guidance, w % 2 ? "GUIDED" : "NONE");
        idx_put_text(r.energy_blast, w % 3 ? "LOW" : "HIGH");
        // Columns 0..2 of rows 0..8, then column 3 of rows 0 and 1.
        r.sheet_column = static_cast<int16_t>(w < 27 ? w % 3 : 3);
        // Weapon 14 is at column 2 of row 4. Weapons 27 and 28 no longer fit the 3 x 9 block and
        // go to column 3, rows 0 and 1.
        r.sheet_row = static_cast<int16_t>(w < 27 ? w / 3 : w - 27);
        put_record(b, w, weapon_record_layout, r);
    }
    return b;
}

// Makes the planet table: the named places first, then numbered ones whose fields are worked out
// from the record number with different divisors, so that neighbouring records differ and a
// rebuild gives the same bytes.
std::vector<uint8_t> idx_planets() {
    std::vector<uint8_t> b(PLANET_RECORDS * PLANET_RECORD_SIZE, 0);
    for (int p = 0; p < PLANET_RECORDS; ++p) {
        const bool named = p < static_cast<int>(std::size(named_places));
        const std::string name = named ? named_places[p].name : numbered("PLANET %02d", p);
        // Uses the same 1 + p % 24 as place_system and the same spelling as idx_stars, so the name
        // matches a star record: place 28 is in SYSTEM 05. Changing one of the three means
        // changing the others.
        const std::string system =
            named ? named_places[p].system : numbered("SYSTEM %02d", 1 + p % 24);
        const std::string stem = named ? named_places[p].stem : "EARTH";
        PlanetRecord r{};
        idx_put_text(r.name, name);
        idx_put_text(r.system, system);
        // Indexing the literal picks one letter: place 6 has 6 % 4 = 2 and gets 'M'. The weather
        // and temperature letters below are chosen in the same way.
        r.type = static_cast<uint8_t>(named ? named_places[p].type : "BGMW"[p % 4]);
        r.weather = static_cast<uint8_t>("CMV"[p % 3]);
        r.temperature = static_cast<uint8_t>("CHT"[p % 3]);
        r.satellites = static_cast<uint8_t>(p % 4);
        r.lifeforms = static_cast<uint8_t>((p * 7) % 100);
        r.minerals = static_cast<uint8_t>((p * 13) % 100);
        idx_put_text(r.starstation,
                     p == 0 ? "RUZORIHQ" : (p % 5 == 0 ? numbered("STN %02d", p) : ""));
        idx_put_text(r.starbase, p % 7 == 0 ? numbered("BASE %02d", p) : "");
        r.tech_level = static_cast<uint8_t>(1 + p % 9);
        idx_put_text(r.class_level, p % 3 == 0 ? "EA" : (p % 3 == 1 ? "MA" : "LU"));
        r.influence = static_cast<uint8_t>(p % 4);
        r.security = static_cast<uint8_t>(p % 6 == 5 ? 1 : 0);
        idx_put_text(r.region_stem, stem);
        // Taken from chart_marker instead of being worked out here, so a caller of that function
        // gets the very point stored in the file.
        const ChartPoint at = chart_marker(p);
        r.chart_column = static_cast<int16_t>(at.column);
        r.chart_row = static_cast<int16_t>(at.row);
        put_record(b, p, planet_record_layout, r);
    }
    return b;
}

// Makes the star table. Record 0 is SOL and record s is SYSTEM s, the names the planet records
// refer to. star_cells has 25 entries, so STAR_RECORDS may not be larger.
std::vector<uint8_t> idx_stars() {
    std::vector<uint8_t> b(STAR_RECORDS * STAR_RECORD_SIZE, 0);
    for (int s = 0; s < STAR_RECORDS; ++s) {
        StarRecord r{};
        idx_put_text(r.name, s == 0 ? "SOL" : numbered("SYSTEM %02d", s));
        idx_put_text(r.species, s == 0 ? "TERRAN" : (s % 2 ? "VARN" : "OSKARI"));
        idx_put_text(r.alliance, s % 3 == 0 ? "RUZORI" : "NEUTRAL");
        // Sector and chart cell are joined with a colon: system 7 gives "SECTOR 1:H3".
        idx_put_text(r.location, numbered("SECTOR %d:", s / 5) + star_cells[s]);
        r.planets = static_cast<uint8_t>(1 + s % 5);
        r.starstations = static_cast<uint8_t>(s % 3);
        r.starbases = static_cast<uint8_t>(s % 2);
        idx_put_text(r.chart, numbered("SYS%02d", s));
        put_record(b, s, star_record_layout, r);
    }
    return b;
}

// Writes each entry as the name, a zero and the number as two bytes, low byte first, with no count
// or header. LUNA with 2 takes 7 bytes: four letters, the zero, 2 and 0. A name may not contain a
// zero, which would end it early.
std::vector<uint8_t> idx_navdata_build(const std::vector<std::pair<std::string, int16_t>>& names) {
    std::vector<uint8_t> b;
    for (const auto& [name, id] : names) {
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
        b.resize(b.size() + 2);
        // The address is taken after the resize, which may move the buffer.
        put_le_s16(b.data() + b.size() - 2, id);
    }
    return b;
}

std::vector<uint8_t> idx_navdata() {
    // Place 1 is where a new ATV stands; the file is in no particular order.
    std::vector<std::pair<std::string, int16_t>> names = {
        {"EARTH", 1}, {"DEEP SPACE", 0}, {"MARS", 3}, {"LUNA", 2}, {"RUZORI HQ", 4}};
    // Starts at 4 because the first four places of the planet table have names of their own. The
    // numbers run from 14 to 85, clear of the 0 to 4 used above.
    for (int p = 4; p < 76; ++p) names.emplace_back(numbered("PLANET %02d", p), 10 + p);
    return idx_navdata_build(names);
}

// Writes each record as two zero-terminated strings, the voice name and then the text. No number
// is stored: a message is known by its position, so a record left out would shift all that follow.
// An empty text still gets its zero.
std::vector<uint8_t> idx_message_build(
    const std::vector<std::pair<std::string, std::string>>& records) {
    std::vector<uint8_t> b;
    for (const auto& [voice, text] : records) {
        b.insert(b.end(), voice.begin(), voice.end());
        b.push_back(0);
        b.insert(b.end(), text.begin(), text.end());
        b.push_back(0);
    }
    return b;
}

// Writes messages 0 to 580 without a gap, since position is the number. 197 becomes MSG197 with
// its text from message_texts, and a number missing there gets a filler such as "MESSAGE 0". A
// text keyed 581 or higher would not be written.
std::vector<uint8_t> idx_messages() {
    const std::map<int, std::string> named = message_texts();
    std::vector<std::pair<std::string, std::string>> records;
    for (int n = 0; n < 581; ++n) {
        auto it = named.find(n);
        records.emplace_back(numbered("MSG%03d", n),
                             it != named.end() ? it->second : numbered("MESSAGE %d", n));
    }
    return idx_message_build(records);
}

// The order must be that of IdxTable, because idx_sample_tables_install turns a position in this
// list into the table's identifier.
std::vector<std::pair<std::string, std::vector<uint8_t>>> idx_sample_tables() {
    return {{"systems.idx", idx_systems()}, {"power.idx", idx_power()},
            {"items.idx", idx_items()},     {"weapons.idx", idx_weapons()},
            {"planet.idx", idx_planets()},  {"star.idx", idx_stars()},
            {"navdata.idx", idx_navdata()}, {"message.idx", idx_messages()}};
}

// Installs all the sample tables except skip, which leaves that one for the caller to supply. The
// list is static, so the bytes handed to idx_table_install stay in place after the return.
void idx_sample_tables_install(IdxTable skip) {
    static const auto tables = idx_sample_tables();  // built once: callers install per input
    for (size_t t = 0; t < tables.size(); ++t)
        if (static_cast<IdxTable>(t) != skip)
            idx_table_install(static_cast<IdxTable>(t), tables[t].second.data(),
                              tables[t].second.size());
}

namespace {
void add_idx_tables(SampleData& data) {
    // Works on a fresh list, not the static one above, so the bytes can be moved out of it.
    for (auto& [name, bytes] : idx_sample_tables()) data.add(1, name, std::move(bytes));
}
}  // namespace

DATABUILD_CONTRIBUTOR(idx_tables, 40, add_idx_tables);

}  // namespace databuild
