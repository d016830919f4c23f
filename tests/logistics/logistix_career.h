// The career the Logistix's end-to-end runs start from: a new game in
// space with consumer 5 below its maximum and deck 2's third system damaged,
// its parts in stock.
#pragma once
#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_record.h"

constexpr int CAREER_SLOT = 14;  // deck 2, row 2
constexpr int CAREER_CONSUMER = 5;
constexpr int CAREER_JETTISONED = 9;  // the first stocked item of category 0

inline void prepare_logistix_career(PLAYER* p) {
    player_set_text(p->docked_place, "");
    p->power_allocation[CAREER_CONSUMER] = 4;
    ComponentStatus* c = component_of_slot(p, CAREER_SLOT);
    c->integrity = 50;
    component_update_status(c);
    const uint8_t* rec = system_record(CAREER_SLOT);
    for (int i = 1; i < system_type_part_count(rec); ++i) {
        c->parts_needed[i] = 1;
        p->stock[system_type_part(rec, i)] = 2;
    }
}

// The clicks of the run: the power page and two pluses on the consumer, the
// cargo page and one unit jettisoned, the systems page, the ship, deck 2, the
// damaged row and REPAIR WITH PARTS. Times in milliseconds from `start`.
inline std::string logistix_career_clicks(int start) {
    std::string s;
    auto click = [&](int t, int x, int y) {
        t += start;
        s += std::to_string(t) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
             std::to_string(t + 20) + " down left\n" + std::to_string(t + 40) + " up left\n";
    };
    auto away = [&](int t) { s += std::to_string(t + start) + " mouse 630 470\n"; };
    click(0, 170, 450);                                // POWER
    click(2500, 600, CAREER_CONSUMER * 17 + 77);       // plus
    click(2800, 600, CAREER_CONSUMER * 17 + 77);       // plus
    click(3500, 110, 450);                             // CARGO
    click(5000, 60, 75 + CAREER_JETTISONED * 15 + 4);  // the item
    click(5800, 360, 345);                             // EJECT
    away(6500);
    click(7500, 48, 450);                                 // SYSTEMS
    click(9000, 99, 220);                                 // the ship
    click(10500, 154, 220);                               // deck 2
    click(12000, 450, 75 + (CAREER_SLOT - 12) * 17 + 5);  // the damaged row
    click(13000, 100, 250 + 18 + 4 + 12 + 8);             // REPAIR WITH PARTS
    away(13500);
    return s;
}
