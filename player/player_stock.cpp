/*
 * Keeps the stock words of the goods in step with the remaining room of the storage classes, and
 * treats crew kinds as roster places to fill. player_add_items asks player_item_overflow what
 * cannot be done, applies the rest to the stock word and passes the same amount to
 * player_capacity_use; for crew kinds it hires into free places instead. Counts are signed: a
 * removal is a negative add, and its shortfall comes back negative.
 */
#include "player/player_stock.h"

#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"

namespace {

int32_t unit_price(int32_t kind) {
    const uint8_t* rec = item_record(kind);
    return rec ? item_price(rec) : 0;
}

struct Group {
    int32_t first, last;
};

// The roster places a crew kind hires into.
Group group_of(int32_t kind) {
    switch (kind) {
        case 350:
            return {PLACE_FIRST_PILOT, PLACE_FIRST_SYSTEM_ENGINEER - 1};
        case 351:
            return {PLACE_FIRST_SYSTEM_ENGINEER, PLACE_FIRST_FLIGHT_ENGINEER - 1};
        case 352:
            return {PLACE_FIRST_FLIGHT_ENGINEER, PLACE_FIRST_MEDIC - 1};
        case 353:
            return {PLACE_FIRST_MEDIC, PLACE_FIRST_MARINE - 1};
        case 354:
            return {PLACE_FIRST_MARINE, PLACE_FIRST_GUEST - 1};
        case 355:
            return {PLACE_FIRST_GUEST, PLACE_FIRST_PRISONER - 1};
        case 356:
            return {PLACE_FIRST_PRISONER, PLACE_FIRST_INTRUDER - 1};
        case 357:
            return {PLACE_FIRST_INTRUDER, PLACE_LAST};
        default:
            return {kind - 341, kind - 341};  // an officer's place
    }
}

int32_t active_in(PLAYER* p, Group g) {
    int32_t n = 0;
    for (int32_t place = g.first; place <= g.last; ++place)
        if (crew_flags(p, place) & CREW_ACTIVE) ++n;
    return n;
}

// The class a kind is cast to has to match the object in that place. Whether the place is free is
// not tested here; player_add_items does that first.
void hire(PLAYER* p, int32_t kind, int32_t place) {
    CrewMember* m = crew_member(p, place);
    if (!m) return;
    const int16_t index = static_cast<int16_t>(place);
    if (kind <= 350)
        static_cast<Officer*>(m)->init(index);
    else if (kind == 354)
        static_cast<Marine*>(m)->init(index);
    else if (kind == 355)
        static_cast<Guest*>(m)->init(index, "");
    else
        crew_init_fields(m, index);
}

// The most units the ship may hold of a kind in storage class 5; a kind without its own case is
// limited to one.
int32_t fixed_limit(int32_t kind) {
    switch (kind) {
        case 58:
            return 500;
        case 67:
            return 10000;
        case 71:
            return 50000;
        default:
            return 1;
    }
}

}  // namespace

int16_t player_stock(PLAYER* p, int32_t kind) {
    // Also answers 0 for 9999, the empty launcher slot, which the reload functions rely on.
    if (kind < 0 || kind >= ITEM_KINDS) return 0;
    if (kind >= 341 && kind <= 349) return 1;
    if (kind == 350) return 8;
    if (kind >= 351 && kind <= 356) return static_cast<int16_t>(active_in(p, group_of(kind)));
    return p->stock[kind];
}

int32_t player_item_overflow(PLAYER* p, int32_t kind, int32_t count) {
    const uint8_t* rec = item_record(kind);
    if (!rec || kind < 0 || kind >= ITEM_KINDS) return count;
    const int32_t stock = p->stock[kind];
    // A removal is short by what the stock lacks: taking 5 out of 3 gives -2.
    if (count <= 0) return stock + count < 0 ? stock + count : 0;
    const int32_t c = item_storage_class(rec);
    int32_t r = 0;
    if (c <= 3) {
        // In 32 bits: a large add must not wrap into fitting, and a hold
        // already past its capacity has no room left.
        const int32_t w = item_weight(rec);
        const int32_t weight = count * w;
        const int32_t room = p->storage_room[c] > 0 ? p->storage_room[c] : 0;
        if (w > 0 && weight > room) r = (weight - room) / w + 1;
    } else if (c == 4) {
        int32_t places = 0;
        if (kind >= 351 && kind <= 353) places = 20 - active_in(p, group_of(kind));
        if (kind >= 354 && kind <= 356) places = 40 - active_in(p, group_of(kind));
        // Missing places come back negative and skip the limits below: hiring 5 with 18 of 20
        // places active gives 2 - 5 = -3.
        return count > places ? places - count : 0;
    } else if (c == 5) {
        const int32_t limit = fixed_limit(kind);
        if (stock + count > limit) r = stock + count - limit;
    }
    // An add never takes units away, even into a store already past its
    // capacity or its limit.
    if (r > count) r = count;
    // Keeps the sum inside the 16-bit stock word: 32760 in stock and 10 to add leave 3 out.
    if (stock + (count - r) > STOCK_MAX) r = stock + count - STOCK_MAX;
    return r;
}

int32_t player_add_items(PLAYER* p, int32_t kind, int32_t count) {
    const int32_t r = player_item_overflow(p, kind, count);
    if (kind < 0 || kind >= ITEM_KINDS) return r;
    if (kind < 341) {
        // Works for both signs: with 3 in stock, count -5 and r -2 the stock becomes 3 - 5 + 2 =
        // 0, and count - r = -3 gives back the room of three units.
        p->stock[kind] = static_cast<int16_t>(p->stock[kind] + count - r);
        player_capacity_use(p, kind, count - r);
        return r;
    }
    const Group g = group_of(kind);
    int32_t hired = 0;
    // Fills free places from the lowest up and passes over active people; a count of 0 or less
    // changes nobody.
    for (int32_t place = g.first; place <= g.last && hired < count; ++place) {
        if (crew_flags(p, place) & CREW_ACTIVE) continue;
        hire(p, kind, place);
        ++hired;
    }
    return r;
}

int32_t player_capacity_use(PLAYER* player, int32_t kind, int32_t count) {
    const uint8_t* rec = item_record(kind);
    if (!rec) return 0;
    const uint8_t storage_class = item_storage_class(rec);
    if (storage_class > 3) return 0;
    const int32_t weight = count * item_weight(rec);
    // Room is not tested here: a negative count gives room back, and a result below 0 is read by
    // player_item_overflow as no room.
    player->storage_room[storage_class] =
        static_cast<int16_t>(player->storage_room[storage_class] - weight);
    return weight;
}

void player_capacity_reset(PLAYER* player) {
    static const int16_t capacities[4] = {7500, 7500, 250, 250};
    for (int c = 0; c < 4; ++c) player->storage_room[c] = capacities[c];
    // Recounts from the stock words, so these have to be right before the call.
    for (int kind = 0; kind < ITEM_KINDS; ++kind)
        player_capacity_use(player, kind, player->stock[kind]);
}

int16_t player_free_capacity(PLAYER* player, int32_t storage_class) {
    return storage_class >= 0 && storage_class <= 3 ? player->storage_room[storage_class] : 0;
}

// Sums in 64 bits, since stock words times prices can add up past 32 bits.
int64_t player_holdings_value(PLAYER* p) {
    int64_t value = 0;
    for (int32_t kind = 0; kind <= 330; ++kind) value += int64_t{p->stock[kind]} * unit_price(kind);
    auto cargo_value = [](const int16_t* cargo) {
        int64_t v = 0;
        for (int32_t kind = 0; kind < GOODS_KINDS; ++kind)
            v += int64_t{cargo[kind]} * unit_price(kind);
        return v;
    };
    for (const ShuttleRecord& s : p->shuttles)
        if (s.state != 3) value += cargo_value(s.cargo);
    for (const AtvRecord& a : p->atvs)
        if (a.state != 3) value += cargo_value(a.cargo);
    for (const MiningDroneRecord& d : p->drones) {
        // State 3 marks a lost drone, whose ore counts for nothing; 9999 marks an unused ore slot.
        if (d.state == 3) continue;
        for (int i = 0; i < 5; ++i)
            if (d.ore_kinds[i] != 9999)
                value += int64_t{d.ore_amounts[i]} * unit_price(d.ore_kinds[i]);
    }
    return value;
}
