#include "tools/databuild/idx_writer.h"

#include <cstdio>
#include <iterator>
#include <map>

#include "tools/databuild/sample.h"

namespace databuild {

void idx_put_text(std::vector<uint8_t>& b, size_t offset, size_t width, const std::string& text) {
    for (size_t i = 0; i < width; ++i)
        b[offset + i] = i + 1 < width && i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

void idx_put16(std::vector<uint8_t>& b, size_t offset, int32_t value) {
    b[offset] = static_cast<uint8_t>(value);
    b[offset + 1] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> 8);
}

void idx_put32(std::vector<uint8_t>& b, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

namespace {

std::string numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The capital ship's systems, slot order.
const char* const ship_systems[53] = {
    "HELM CONTROL",         "BRIDGE SYSTEMS",    "NAVIGATION COMPUTER", "MEDICAL MONITOR",
    "TARGETING COMPUTER",   "LIFE SUPPORT",      "TRANSPORTER",         "OPERATIONS CONSOLE",
    "PERSONNEL QTRS 1",     "TROOP QTRS 1",      "PERSONNEL QTRS 2",    "TROOP QTRS 2",
    "TACTICAL COMPUTER",    "COMMS ARRAY",       "CORRIDOR AIR PLANT",  "GRAVITY CONTROL",
    "OFFICERS QTRS",        "MEDIBAY",           "RESEARCH LAB",        "DETENTION HOLD",
    "DECK 2 POWER GRID",    "CARGO BAY 1",       "CARGO BAY 2",         "CLONING BAY",
    "DECK 3 POWER GRID",    "WEAPONS POD 1",     "MINE LAUNCHER",       "FORE LASER TURRET",
    "WEAPONS POD 2",        "TRACTOR BEAM",      "PROBE LAUNCHER",      "ENGINEERING",
    "LAUNCH CATAPULT 1",    "LAUNCH CATAPULT 2", "INTERCEPTOR BAY 1",   "INTERCEPTOR BAY 2",
    "INTERCEPTOR BAY 3",    "INTERCEPTOR BAY 4", "REACTOR COOLANT",     "REACTOR SHIELDING",
    "PLASMA INJECTORS",     "SOLAR COLLECTORS",  "NUCLEAR REACTOR",     "FLIGHT DECK",
    "SHIELD GENERATOR",     "HYPERDRIVE",        "SHUTTLE LAUNCH BAY",  "SENSOR ARRAY",
    "TROOP DEPLOYMENT BAY", "MID LASER TURRET",  "AFT LASER TURRET",    "FORE BULKHEAD",
    "AFT BULKHEAD",
};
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

// Ship systems whose unit is an upgrade group (the level fitted decides the unit).
int16_t ship_unit(int slot) {
    switch (slot) {
        case 4:
            return 993;
        case 44:
            return 990;
        case 45:
            return 991;
        case 47:
            return 992;
        case 19:
        case 51:
        case 52:
            return 999;  // built into the hull
        default:
            return static_cast<int16_t>(100 + slot);
    }
}

const char* const power_names[19] = {
    "WEAPON SYSTEMS", "CORRIDOR AIR",   "ROOM AIR",          "SHIELDS",      "HYPERDRIVE",
    "SENSORS",        "COMMUNICATIONS", "TACTICAL COMPUTER", "NAVIGATION",   "MEDICAL SYSTEMS",
    "RESEARCH LAB",   "GRAVITY",        "CARGO HANDLING",    "TRACTOR BEAM", "LAUNCH CONTROL",
    "PROBE LAUNCHER", "TRANSPORTER",    "DETENTION FIELD",   "CLONING BAY",
};

struct NamedItem {
    int kind;
    const char* name;
    uint8_t storage_class;
    int16_t weight;
    int16_t default_stock;
};

// The kinds the game refers to by number.
const NamedItem named_items[] = {
    {9, "MARINE COMBAT KIT", 1, 2, 40},      {25, "MEDICAL KITS", 1, 1, 50},
    {26, "FOOD SUPPLIES", 0, 1, 500},        {38, "ANTIDOTES", 1, 1, 40},
    {58, "HYPERDRIVE FUEL", 5, 1, 250},      {67, "REACTOR FUEL", 5, 1, 5000},
    {71, "INTERCEPTOR FUEL", 5, 1, 20000},   {85, "VOLATILE GAS", 0, 2, 0},
    {92, "UNSTABLE ISOTOPES", 0, 2, 0},      {94, "REACTIVE CRYSTALS", 0, 2, 0},
    {98, "REPLACEMENT ATV", 0, 400, 0},      {188, "REPLACEMENT DRONE", 0, 150, 0},
    {196, "SURVEY PROBE", 3, 5, 6},          {197, "TACTICAL PROBE", 3, 5, 6},
    {198, "DEEP SPACE PROBE", 3, 5, 6},      {170, "SHIELD GENERATOR MK3", 1, 20, 0},
    {171, "SHIELD GENERATOR MK1", 1, 20, 0}, {185, "SHIELD GENERATOR MK2", 1, 20, 0},
    {242, "SHIELD GENERATOR MK4", 1, 20, 0}, {144, "SHIELD GENERATOR MK5", 1, 20, 0},
    {251, "SHIELD GENERATOR MK6", 1, 20, 0}, {336, "SHIELD GENERATOR MK7", 2, 20, 0},
    {232, "HYPERDRIVE MK1", 1, 30, 0},       {133, "HYPERDRIVE MK2", 1, 30, 0},
    {138, "HYPERDRIVE MK3", 1, 30, 0},       {194, "HYPERDRIVE MK4", 1, 30, 0},
    {193, "HYPERDRIVE MK5", 1, 30, 0},       {244, "SENSOR ARRAY MK1", 1, 10, 0},
    {245, "SENSOR ARRAY MK2", 1, 10, 0},     {246, "SENSOR ARRAY MK3", 1, 10, 0},
    {247, "SENSOR ARRAY MK4", 1, 10, 0},     {231, "TARGETING UNIT MK1", 1, 5, 0},
    {176, "TARGETING UNIT MK2", 1, 5, 0},    {177, "TARGETING UNIT MK3", 1, 5, 0},
    {178, "TARGETING UNIT MK4", 1, 5, 0},    {332, "TARGETING UNIT MK5", 2, 5, 0},
    {331, "ALIEN ARTEFACT", 2, 1, 0},        {333, "ANCIENT STAR CHART", 2, 1, 0},
    {334, "CRYSTAL MATRIX", 2, 1, 0},        {335, "DATA CORE", 2, 1, 0},
    {337, "XENO SAMPLE", 2, 1, 0},           {338, "CLONING SERUM", 2, 1, 0},
    {339, "NANITE SWARM", 2, 1, 0},          {340, "DARK MATTER VIAL", 2, 1, 0},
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
        m[name_message[s]] = ship_systems[s];
    }
    const char* fuels[3] = {"REACTOR FUEL", "INTERCEPTOR FUEL", "HYPERDRIVE FUEL"};
    for (int f = 0; f < 3; ++f) {
        m[523 + f] = std::string(fuels[f]) + " IS LOW";
        m[526 + f] = std::string(fuels[f]) + " IS CRITICAL";
        m[529 + f] = std::string("WE ARE OUT OF ") + fuels[f];
    }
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

std::vector<uint8_t> idx_systems() {
    std::vector<uint8_t> b(95 * 106, 0);
    for (int t = 0; t < 95; ++t) {
        const size_t r = static_cast<size_t>(t) * 106;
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
        idx_put_text(b, r, 30, name);
        if (t < 53) {
            // Deck-plan icon and its label.
            const int x = 20 + (t % 9) * 32, y = 20 + (t / 9) * 28;
            idx_put16(b, r + 30, x);
            idx_put16(b, r + 32, y);
            idx_put16(b, r + 34, x);
            idx_put16(b, r + 36, y);
            idx_put16(b, r + 38, x + 8);
            idx_put16(b, r + 40, y - 8);
            idx_put16(b, r + 46, x + 8);
            idx_put16(b, r + 48, y - 16);
            idx_put16(b, r + 50, x + 60);
            idx_put16(b, r + 52, y - 8);
        }
        // The unit, then one to five spare parts.
        const int count = 1 + t % 6;
        idx_put16(b, r + 62, count);
        idx_put16(b, r + 64, unit);
        for (int i = 1; i < count; ++i) idx_put16(b, r + 64 + 2 * i, 86 + (t + 3 * i) % 30);
        idx_put16(b, r + 104, 2 + t % 11);
    }
    return b;
}

std::vector<uint8_t> idx_power() {
    std::vector<uint8_t> b(19 * 29, 0);
    for (int c = 0; c < 19; ++c) {
        const size_t r = static_cast<size_t>(c) * 29;
        idx_put_text(b, r, 25, power_names[c]);
        // Defaults add up to less than both reactors give.
        idx_put16(b, r + 25, c == 18 ? 20 : 9);
        idx_put16(b, r + 27, c == 18 ? 10 : 3);
    }
    return b;
}

std::vector<uint8_t> idx_items() {
    std::vector<uint8_t> b(358 * 57, 0);
    std::map<int, const NamedItem*> named;
    for (const NamedItem& n : named_items) named[n.kind] = &n;
    const char* const people[17] = {"COMMANDER",       "CHIEF ENGINEER",   "FLIGHT OFFICER",
                                    "COMMS OFFICER",   "NAVIGATIONS OFF.", "COMBAT OFFICER",
                                    "MEDICAL OFFICER", "RESEARCH ENG.",    "TACTICAL OFFICER",
                                    "PILOT",           "SYSTEM ENGINEER",  "FLIGHT ENGINEER",
                                    "MEDIC",           "MARINE",           "GUEST",
                                    "PRISONER",        "INTRUDER"};
    for (int k = 0; k < 358; ++k) {
        const size_t r = static_cast<size_t>(k) * 57;
        std::string name;
        uint8_t storage_class;
        int16_t weight, stock = 0;
        if (k >= 341) {
            name = people[k - 341];
            storage_class = 4;
            weight = 1;
        } else if (k >= 257 && k <= 285) {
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
            storage_class = static_cast<uint8_t>(k % 4);
            weight = static_cast<int16_t>(1 + k % 5);
        }
        idx_put_text(b, r, 31, name);
        idx_put32(b, r + 31, 50 + 25 * (k % 40));
        b[r + 35] = storage_class;
        idx_put_text(b, r + 36, 3, k % 3 == 0 ? "EA" : (k % 3 == 1 ? "MA" : "LU"));
        idx_put_text(b, r + 39, 11, storage_class == 5 ? "FUEL" : "GOODS");
        idx_put16(b, r + 50, weight);
        idx_put16(b, r + 53, stock);
        idx_put16(b, r + 55, 10 + k % 50);
    }
    return b;
}

std::vector<uint8_t> idx_weapons() {
    std::vector<uint8_t> b(29 * 44, 0);
    for (int w = 0; w < 29; ++w) {
        const size_t r = static_cast<size_t>(w) * 44;
        idx_put_text(b, r, 18, weapon_names[w]);
        idx_put16(b, r + 18, w % 5 == 0 ? 0 : 100 * (w % 5));
        idx_put16(b, r + 20, 2000 + 500 * (w % 7));
        idx_put_text(b, r + 22, 8, w % 2 ? "GUIDED" : "NONE");
        idx_put_text(b, r + 30, 8, w % 3 ? "LOW" : "HIGH");
        idx_put16(b, r + 40, 8 + 115 * (w / 6));
        idx_put16(b, r + 42, 6 + 47 * (w % 6));
    }
    return b;
}

std::vector<uint8_t> idx_planets() {
    std::vector<uint8_t> b(76 * 81, 0);
    for (int p = 0; p < 76; ++p) {
        const size_t r = static_cast<size_t>(p) * 81;
        const bool named = p < static_cast<int>(std::size(named_places));
        const std::string name = named ? named_places[p].name : numbered("PLANET %02d", p);
        const std::string system =
            named ? named_places[p].system : numbered("SYSTEM %02d", 1 + p % 24);
        const std::string stem = named ? named_places[p].stem : "EARTH";
        idx_put_text(b, r, 10, name);
        idx_put_text(b, r + 10, 20, system);
        b[r + 30] = static_cast<uint8_t>(named ? named_places[p].type : "BGMW"[p % 4]);
        b[r + 37] = static_cast<uint8_t>("CMV"[p % 3]);
        b[r + 38] = static_cast<uint8_t>("CHT"[p % 3]);
        b[r + 39] = static_cast<uint8_t>(p % 4);
        b[r + 40] = static_cast<uint8_t>((p * 7) % 100);
        b[r + 41] = static_cast<uint8_t>((p * 13) % 100);
        idx_put_text(b, r + 42, 10,
                     p == 0 ? "RUZORIHQ" : (p % 5 == 0 ? numbered("STN %02d", p) : ""));
        idx_put_text(b, r + 52, 10, p % 7 == 0 ? numbered("BASE %02d", p) : "");
        b[r + 62] = static_cast<uint8_t>(1 + p % 9);
        idx_put_text(b, r + 63, 3, p % 3 == 0 ? "EA" : (p % 3 == 1 ? "MA" : "LU"));
        b[r + 66] = static_cast<uint8_t>((p * 11) % 100);
        b[r + 67] = static_cast<uint8_t>(p % 6 == 5 ? 1 : 0);
        idx_put_text(b, r + 68, 9, stem);
        idx_put16(b, r + 77, p);
        idx_put16(b, r + 79, 100 + p);
    }
    return b;
}

std::vector<uint8_t> idx_stars() {
    std::vector<uint8_t> b(25 * 69, 0);
    for (int s = 0; s < 25; ++s) {
        const size_t r = static_cast<size_t>(s) * 69;
        idx_put_text(b, r, 20, s == 0 ? "SOL" : numbered("SYSTEM %02d", s));
        idx_put_text(b, r + 20, 12, s == 0 ? "TERRAN" : (s % 2 ? "VARN" : "OSKARI"));
        idx_put_text(b, r + 32, 10, s % 3 == 0 ? "RUZORI" : "NEUTRAL");
        idx_put_text(b, r + 42, 15, numbered("SECTOR %d", s / 5));
        b[r + 57] = static_cast<uint8_t>(1 + s % 5);
        b[r + 58] = static_cast<uint8_t>(s % 3);
        b[r + 59] = static_cast<uint8_t>(s % 2);
        idx_put_text(b, r + 60, 9, numbered("SYS%02d", s));
    }
    return b;
}

std::vector<uint8_t> idx_navdata_build(const std::vector<std::pair<std::string, int16_t>>& names) {
    std::vector<uint8_t> b;
    for (const auto& [name, id] : names) {
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
        b.push_back(static_cast<uint8_t>(id));
        b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(id) >> 8));
    }
    return b;
}

std::vector<uint8_t> idx_navdata() {
    // Place 1 is where a new ATV stands; the file is in no particular order.
    std::vector<std::pair<std::string, int16_t>> names = {
        {"EARTH", 1}, {"DEEP SPACE", 0}, {"MARS", 3}, {"LUNA", 2}, {"RUZORI HQ", 4}};
    for (int p = 4; p < 76; ++p) names.emplace_back(numbered("PLANET %02d", p), 10 + p);
    return idx_navdata_build(names);
}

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

std::vector<std::pair<std::string, std::vector<uint8_t>>> idx_sample_tables() {
    return {{"systems.idx", idx_systems()}, {"power.idx", idx_power()},
            {"items.idx", idx_items()},     {"weapons.idx", idx_weapons()},
            {"planet.idx", idx_planets()},  {"star.idx", idx_stars()},
            {"navdata.idx", idx_navdata()}, {"message.idx", idx_messages()}};
}

namespace {
void add_idx_tables(SampleData& data) {
    for (auto& [name, bytes] : idx_sample_tables()) data.add(1, name, std::move(bytes));
}
}  // namespace

DATABUILD_CONTRIBUTOR(idx_tables, 40, add_idx_tables);

}  // namespace databuild
