/*
 * Turns crew duty, stock counts and ship conditions into numbered messages, with the player's
 * checklist as the only memory between runs. An officer is first placed on station, off duty or
 * elsewhere; that result drives the duty messages and decides whether the department is looked at.
 * A condition that holds is posted once, and one that clears is withdrawn so that it can be posted
 * again, except for research finds. With the officer away, department messages stay as they were.
 */
#include "player/officer_reports.h"

#include "player/carried_craft.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/ship_systems.h"

namespace {

enum Station { ON_STATION, OFF_DUTY, ELSEWHERE };

// Any duty other than these two counts as elsewhere, which keeps duty_toggle silent: neither a
// coming nor a going is posted.
Station station_of(PLAYER* p, int32_t place) {
    const int16_t duty = crew_duty(p, place);
    if (duty == DUTY_ON_STATION) return ON_STATION;
    if (duty == DUTY_NONE) return OFF_DUTY;
    return ELSEWHERE;
}

// Coming on and going off station. The message of the new state is posted
// once; one run later the other one is taken off the checklist, so that the
// next change is reported again.
void duty_toggle(PLAYER* p, uint8_t place, Station station, int16_t on, int16_t off) {
    if (station == ELSEWHERE) return;
    const int16_t now = station == ON_STATION ? on : off;
    const int16_t before = station == ON_STATION ? off : on;
    // With 210 for on and 209 for off, the first run on station posts and lists 210, and the
    // second finds it and withdraws 209. A switch back before that second run finds its old
    // message still listed and posts nothing.
    if (!chklst_has(p, now)) {
        comlst_post(p, place, now);
        chklst_add(p, now);
    } else {
        chklst_withdraw(p, before);
    }
}

// A stock in three levels below plenty: out, critical below `critical`, low
// below `low`. Only the message of the level reached stands.
struct StockLevels {
    int32_t kind;
    // Both limits are exclusive: a stock equal to `critical` is only low, and one equal to `low`
    // is plenty.
    int32_t critical, low;
    int16_t out_msg, critical_msg, low_msg;
};

void stock_report(PLAYER* p, uint8_t place, const StockLevels& s) {
    const int32_t stock = player_stock(p, s.kind);
    if (stock <= 0) {
        chklst_post_once(p, place, s.out_msg);
        return;
    }
    // Each level the stock has risen above withdraws its message, so a later fall to it is
    // reported again. With limits 25 and 100, a stock of 30 clears the out and critical messages
    // and posts the low one.
    chklst_withdraw(p, s.out_msg);
    if (stock < s.critical) {
        chklst_post_once(p, place, s.critical_msg);
        return;
    }
    chklst_withdraw(p, s.critical_msg);
    if (stock < s.low) {
        chklst_post_once(p, place, s.low_msg);
        return;
    }
    chklst_withdraw(p, s.low_msg);
}

void plain_officer(PLAYER* p, uint8_t place, int16_t on, int16_t off) {
    duty_toggle(p, place, station_of(p, place), on, off);
}

void report_while(PLAYER* p, uint8_t place, bool lost, int16_t n) {
    if (lost)
        chklst_post_once(p, place, n);
    else
        chklst_withdraw(p, n);
}

bool out_of_contact(int16_t state, const ComponentStatus* radio) {
    return state == 10 && component_is_destroyed(radio);
}

void comms_officer(PLAYER* p) {
    const uint8_t place = PLACE_COMMS_OFFICER;
    const Station station = station_of(p, place);
    duty_toggle(p, place, station, 210, 209);
    // Off station the contact messages are neither posted nor withdrawn, so a repaired radio
    // clears its message only once the officer is back.
    if (station != ON_STATION) return;
    // Each craft has its own message: interceptors 197 to 200, shuttles 201 to 204, ATVs 205 to
    // 208.
    for (int n = 0; n < 4; ++n)
        report_while(p, place,
                     out_of_contact(p->interceptors[n].state, &p->interceptors[n].components[4]),
                     static_cast<int16_t>(197 + n));
    for (int n = 0; n < 4; ++n)
        report_while(p, place, out_of_contact(p->shuttles[n].state, &p->shuttles[n].components[2]),
                     static_cast<int16_t>(201 + n));
    for (int n = 0; n < 4; ++n)
        report_while(p, place, out_of_contact(p->atvs[n].state, &p->atvs[n].components[3]),
                     static_cast<int16_t>(205 + n));
}

void combat_officer(PLAYER* p) {
    const uint8_t place = PLACE_COMBAT_OFFICER;
    const Station station = station_of(p, place);
    if (station == ON_STATION) {
        const int32_t kits = player_stock(p, 9);
        if (kits <= 0) {
            chklst_post_once(p, place, 392);
        } else {
            chklst_withdraw(p, 392);
            if (kits < 10)
                chklst_post_once(p, place, 391);
            else
                chklst_withdraw(p, 391);
        }
    }
    duty_toggle(p, place, station, 404, 403);
    if (station != ON_STATION) return;
    // Hurry the marines being equipped.
    for (int marine = PLACE_FIRST_MARINE; marine < PLACE_FIRST_GUEST; ++marine) {
        CrewMember* m = crew_member(p, marine);
        if (m && m->signal(1) > 0) m->signal(7);
    }
}

void medical_officer(PLAYER* p) {
    const uint8_t place = PLACE_MEDICAL_OFFICER;
    const Station station = station_of(p, place);
    const CrewMember* m = crew_member(p, place);
    const int32_t experience = m ? m->experience : 0;
    // An empty place counts as experience 0 and reports no stocks. At experience 40 the stocks are
    // reported, but the deck check still waits for 65.
    if (station == ON_STATION && experience >= 25) {
        static const StockLevels levels[3] = {
            {26, 25, 100, 418, 417, 416}, {25, 10, 25, 421, 420, 419}, {38, 10, 25, 424, 423, 422}};
        for (const StockLevels& s : levels) stock_report(p, place, s);
        if (experience >= 65)
            for (int deck = 0; deck < 4; ++deck)
                report_while(p, place, deck_is_radiated(p, deck), static_cast<int16_t>(406 + deck));
    }
    duty_toggle(p, place, station, 449, 448);
}

void chief_engineer(PLAYER* p) {
    const uint8_t place = PLACE_CHIEF_ENGINEER;
    const Station station = station_of(p, place);
    if (station == ON_STATION) {
        static const StockLevels fuels[3] = {{71, 25, 100, 529, 526, 523},
                                             {67, 25, 100, 530, 527, 524},
                                             {58, 25, 100, 531, 528, 525}};
        for (const StockLevels& s : fuels) stock_report(p, place, s);
    }
    // The stocks come first, so on the first run on station their warnings are posted ahead of
    // message 541.
    duty_toggle(p, place, station, 541, 540);
}

void research_engineer(PLAYER* p) {
    const uint8_t place = PLACE_RESEARCH_ENGINEER;
    const Station station = station_of(p, place);
    duty_toggle(p, place, station, 576, 575);
    if (station != ON_STATION) return;
    // Finds are reported once and stay reported.
    static const int16_t finds[9][2] = {{331, 556}, {332, 557}, {333, 558}, {334, 559}, {336, 560},
                                        {337, 561}, {338, 562}, {339, 563}, {340, 564}};
    // Stock 335 is not in the table while the message numbers run on without a gap, so 336 goes
    // with 560 and one fixed offset would not do.
    for (const auto& f : finds)
        if (player_stock(p, f[0]) != 0) chklst_post_once(p, place, f[1]);
}

}  // namespace

void officer_reports_update(PLAYER* p) {
    plain_officer(p, PLACE_FLIGHT_OFFICER, 165, 164);
    plain_officer(p, PLACE_NAVIGATIONS_OFFICER, 184, 183);
    comms_officer(p);
    plain_officer(p, PLACE_TACTICAL_OFFICER, 328, 327);
    combat_officer(p);
    medical_officer(p);
    chief_engineer(p);
    research_engineer(p);
}
