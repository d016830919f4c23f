/*
 * Runs the roster's people: one update tick of health, fatigue and hunger, their walks between
 * locations, and the roster queries and screen texts. An update fills small accumulators with
 * random amounts, trades them for whole points, lets the current location act on the person, and
 * ends with the most pressing need choosing a new destination. Needs overwrite `duty` but park the
 * old one in `saved_duty` until recovery. A location's person list and the person's own pointer
 * and id describe the same fact, so moves go through the location functions. Roster functions take
 * a place number and tolerate an empty or invalid one.
 */
#include "player/crew_member.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/random.h"
#include "player/crew_classes.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/ship_layout.h"

namespace {

// (r x n) / 32768: a value 0 .. n - 1 from a fresh draw.
int32_t draw(int32_t n) {
    // With n = 3, a draw of 32767 gives 98301 / 32768 = 2, so n itself is not reached as long as
    // game_rand() stays below 32768.
    return (game_rand() * n) / 32768;
}

int8_t clamp_percent(int32_t v) {
    return static_cast<int8_t>(v < 0 ? 0 : (v > 100 ? 100 : v));
}

bool vacant_or_dead(const CrewMember* m) {
    return m->flags & (CREW_VACANT | CREW_DEAD);
}

// The location whose flags the needs test: the destination, or where the
// person stands while it has none.
const Location* needs_target(const CrewMember* m) {
    // Testing the destination first keeps someone already on the way from being sent off again on
    // each update.
    return m->destination ? m->destination : m->current_location;
}

bool has_flag(const Location* loc, int16_t flag) {
    return loc && (location_flags(loc) & flag);
}

// When no suitable location was found nothing changes: the person keeps its duty and destination,
// and the search is repeated on a later update.
void head_for(CrewMember* m, int16_t duty, const Location* found) {
    if (found) crew_go_for_need(m, duty, found->id);
}

// Sends the person to the first rest place that find_location answers, unless it is already idle
// and there or on its way. A rest place without air is not entered, and no second choice is tried
// in that update.
void rest(CrewMember* m) {
    if (has_flag(needs_target(m), LOC_REST) && m->duty == DUTY_NONE) return;
    Location* r = m->find_location(LOC_REST);
    if (r && location_has_air(r)) crew_go_for_need(m, DUTY_NONE, r->id);
}

// Step 8 of the update: the first need that applies.
void needs(CrewMember* m) {
    const Location* d = needs_target(m);
    const bool in_medibay_care = has_flag(d, LOC_MEDICAL) && m->duty == DUTY_MEDIBAY;
    // The needs are ranked, and each branch returns, so a lower need cannot redirect someone a
    // higher one has claimed. Infection and radiation come first, then hunger, low health,
    // fatigue, and last the return to work.
    if (m->flags & (CREW_INFECTED | CREW_RADIATED)) {
        if (!in_medibay_care) head_for(m, DUTY_MEDIBAY, m->find_location(LOC_MEDICAL));
        return;
    }
    if (m->hunger >= 1440) {
        // A hungry person with a duty works on until health drops below 25; an idle one goes at
        // once. Someone in the medibay is not called away to eat, and neither is someone idle
        // whose target already has food.
        if ((m->health < 25 || m->duty == DUTY_NONE) &&
            !(has_flag(d, LOC_FOOD) && m->duty == DUTY_NONE) && m->duty != DUTY_MEDIBAY)
            head_for(m, DUTY_NONE, m->find_location(LOC_FOOD));
        return;
    }
    if (m->health < 15) {
        if (!in_medibay_care) {
            Location* medical = m->find_location(LOC_MEDICAL);
            if (medical) {
                // A medical location without air is not entered, and the return below also skips
                // resting. Rest is the fallback only when no medical location is found.
                if (location_has_air(medical)) crew_go_for_need(m, DUTY_MEDIBAY, medical->id);
                return;
            }
        }
        rest(m);
        return;
    }
    if (m->fatigue > 85) {
        rest(m);
        return;
    }
    if (m->saved_duty != -1) {
        // The limits for going back to work (health 90, fatigue 10) lie far from those that
        // stopped it (15 and 85), so a person does not swing between work and rest at every point
        // gained.
        if (m->health >= 90 && m->fatigue <= 10)
            crew_resume_duty(m);
        else if (m->duty == DUTY_NONE && !has_flag(d, LOC_REST))
            m->set_duty(DUTY_NONE);
    }
}

// Step 6 of the update: what the person's location does to it.
void location_part(CrewMember* m) {
    // During an evacuation the walking is done by crew_evacuation_steps instead, so the ordinary
    // step is left out here.
    if (location_ship_condition(m->current_location) != CONDITION_EVACUATE) crew_step(m);
    // Read after the step, because the step may have moved the person; everything below applies to
    // the new location.
    Location* l = m->current_location;
    if (!l) return;  // a refused or lost step never leaves one without a place
    const int16_t f = location_flags(l);
    if ((m->equipment_1 < 75 || m->equipment_2 < 75) && (f & LOC_REEQUIP))
        m->equipment_1 = m->equipment_2 = 100;
    if (f & LOC_RECOVERY) {
        // Recovery adds 0 to 4 to the health accumulator on top of the 0 to 2 each update gives,
        // so points come sooner. The fatigue accumulator is held above zero because it is
        // unsigned.
        m->health_acc = static_cast<uint8_t>(m->health_acc + draw(5));
        if (m->fatigue_acc > 0) --m->fatigue_acc;
    } else if (!(f & LOC_AIR) && m->duty >= DUTY_ON_STATION) {
        // Without air, 1 to 3 points of health go per update and as many of fatigue are added.
        // Both may leave the 0 to 100 range here; base_update puts them right at its end.
        const int32_t loss = 1 + draw(3);
        m->health = static_cast<int8_t>(m->health - loss);
        const int32_t tiring = 1 + draw(3);
        m->fatigue = static_cast<int8_t>(m->fatigue + tiring);
        if (m->duty == DUTY_NONE || m->health < 25)
            head_for(m, DUTY_NONE, m->find_location(LOC_AIR));
    }
    if ((f & LOC_MEDICAL) && m->duty == DUTY_MEDIBAY) {
        // Under medibay care 12 accumulated units buy a point of health, against 20 at rest and
        // 100 to 139 elsewhere. With 13 units health rises by one and 1 unit is kept.
        if (m->health_acc >= 12) {
            ++m->health;
            m->health_acc = static_cast<uint8_t>(m->health_acc - 12);
        }
        // The same accumulator that tires a person elsewhere lowers fatigue here. It is spent in
        // this function before base_update compares it with its own limit of 50 or more.
        if (m->fatigue_acc >= 12) {
            m->fatigue_acc = static_cast<uint8_t>(m->fatigue_acc - 12);
            if (m->fatigue > 0) --m->fatigue;
        }
    }
    if ((f & LOC_REST) && m->duty == DUTY_NONE) {
        if (m->fatigue_acc >= 20) {
            m->fatigue_acc = static_cast<uint8_t>(m->fatigue_acc - 20);
            if (m->fatigue > 0) --m->fatigue;
        }
        if (m->health_acc >= 20) {
            ++m->health;
            m->health_acc = static_cast<uint8_t>(m->health_acc - 20);
        }
    }
    // On average one update in ten brings the meal. It takes off 1440 rather than clearing hunger,
    // so 3000 becomes 1560 and a second meal is needed; the test for 1440 also keeps the unsigned
    // value from wrapping.
    if (m->hunger >= 1440 && (m->duty == DUTY_NONE || m->duty == DUTY_MEDIBAY) && (f & LOC_FOOD) &&
        draw(10) == 0) {
        location_action(l, 1);
        m->hunger = static_cast<uint16_t>(m->hunger - 1440);
    }
    // One chance in five per update, and a success clears both conditions together.
    if ((m->flags & (CREW_INFECTED | CREW_RADIATED)) && (f & LOC_MEDICAL) && draw(5) == 0)
        m->flags &= static_cast<uint16_t>(~(CREW_INFECTED | CREW_RADIATED));
    // Comes last so that it judges the state after eating and curing: someone cured just now can
    // already be sent back to work.
    needs(m);
}

uint16_t grown(uint16_t hunger, int32_t by) {
    // A person left starving long enough must not wrap back to fed.
    const int32_t v = hunger + by;
    return static_cast<uint16_t>(v > UINT16_MAX ? UINT16_MAX : v);
}

// One update tick. The order matters: accumulators are filled, illness and hunger take their
// share, the location acts, and only then do the general limits apply. Dead and vacant places are
// left untouched.
void base_update(CrewMember* m) {
    if (vacant_or_dead(m)) return;
    m->health_acc = static_cast<uint8_t>(m->health_acc + draw(3));
    m->fatigue_acc = static_cast<uint8_t>(m->fatigue_acc + draw(3));
    m->hunger = grown(m->hunger, draw(3));
    // Experience grows only under a duty other than the medibay and stops at 100. An update adds 0
    // to 2, about 1 on average, so a point takes roughly 2400 updates.
    if (m->duty != DUTY_NONE && m->duty != DUTY_MEDIBAY && m->experience < 100) {
        m->experience_acc = static_cast<int16_t>(m->experience_acc + draw(3));
        if (m->experience_acc >= 2400) {
            ++m->experience;
            m->experience_acc = static_cast<int16_t>(m->experience_acc - 2400);
        }
    }
    if (m->flags & (CREW_INFECTED | CREW_RADIATED)) {
        // Illness turns the health accumulator against the person: with 20 units and a draw of 8
        // the limit is 18, so health falls by one and 2 units remain. The limit is drawn anew,
        // from 10 to 37, for fatigue.
        int32_t t = 10 + draw(28);
        if (m->health_acc >= t) {
            --m->health;
            m->health_acc = static_cast<uint8_t>(m->health_acc - t);
        }
        t = 10 + draw(28);
        if (m->fatigue_acc >= t) {
            ++m->fatigue;
            m->fatigue_acc = static_cast<uint8_t>(m->fatigue_acc - t);
        }
    }
    if (m->hunger >= 1440) {
        // One draw decides both effects: 0 costs health and adds fatigue, 1 and 2 add fatigue
        // only. That is one chance in thirty for health and one in ten for fatigue.
        const int32_t d = draw(30);
        if (d == 0) --m->health;
        if (d < 3) ++m->fatigue;
    }
    if (m->current_location) location_part(m);
    // Healing without any help: the limit is 100 to 139 units, so it is slow, and illness or care
    // usually spends the units earlier.
    int32_t t = 100 + draw(40);
    if (m->health_acc >= t) {
        ++m->health;
        m->health_acc = static_cast<uint8_t>(m->health_acc - t);
    }
    // Ordinary tiring, at 50 to 69 units a point. At a rest place the units were already spent at
    // 20, so they seldom get this far.
    t = 50 + draw(20);
    if (m->fatigue_acc >= t) {
        ++m->fatigue;
        m->fatigue_acc = static_cast<uint8_t>(m->fatigue_acc - t);
    }
    // An exhausted person stays at 100 and pays for it: the accumulator that would have healed now
    // costs a point of health for every 10 units.
    if (m->fatigue >= 100) {
        m->fatigue = 100;
        if (m->health_acc >= 10) {
            --m->health;
            m->health_acc = static_cast<uint8_t>(m->health_acc - 10);
        }
    }
    if (m->fatigue < 0) m->fatigue = 0;
    if (m->health > 100) m->health = 100;
    // Death is decided once, at the end, because the steps above still need the current location,
    // which crew_kill clears. Health that touched zero and was raised again in the same update
    // does not kill.
    if (m->health <= 0) crew_kill(m);
}

// The byte offsets of the saved form. They are packed without alignment (experience_acc sits at
// 25), so changing one breaks existing streams. Only the location ids are listed, not the
// pointers, and equipment_1 and equipment_2 have no entry, so they are not saved.
const ImageField base_fields[] = {
    IMAGE_FIELD(CrewFields, experience, 0),
    IMAGE_FIELD(CrewFields, log_only, 1),
    IMAGE_FIELD(CrewFields, current_location_id, 2),
    IMAGE_FIELD(CrewFields, destination_id, 4),
    IMAGE_FIELD(CrewFields, saved_duty, 6),
    IMAGE_FIELD(CrewFields, duty, 8),
    IMAGE_FIELD(CrewFields, aux_word, 10),
    IMAGE_FIELD(CrewFields, flags, 12),
    IMAGE_FIELD(CrewFields, deploy_tag, 14),
    IMAGE_FIELD(CrewFields, place_id, 16),
    IMAGE_FIELD(CrewFields, health, 18),
    IMAGE_FIELD(CrewFields, fatigue, 19),
    IMAGE_FIELD(CrewFields, health_acc, 20),
    IMAGE_FIELD(CrewFields, fatigue_acc, 21),
    IMAGE_FIELD(CrewFields, hunger, 22),
    IMAGE_FIELD(CrewFields, spare_byte, 24),
    IMAGE_FIELD(CrewFields, experience_acc, 25),
    IMAGE_FIELD(CrewFields, roster_index, 27),
};

// Both ends of the range are included, and empty places are skipped before the test sees them.
template <class Fn>
int32_t count_places(PLAYER* player, int32_t first, int32_t last, Fn test) {
    int32_t n = 0;
    for (int32_t place = first; place <= last; ++place) {
        CrewMember* m = crew_member(player, place);
        if (m && test(m)) ++n;
    }
    return n;
}

int32_t count_active(PLAYER* player, int32_t first, int32_t last) {
    return count_places(player, first, last,
                        [](const CrewMember* m) { return (m->flags & CREW_ACTIVE) != 0; });
}

// The free place of a group: the first exactly VACANT, else the first
// exactly DEAD.
int32_t free_place(PLAYER* player, int32_t first, int32_t last) {
    // The comparison is exact on purpose: a dead person whose flags also hold CLONING or SUSPENDED
    // is not free. The whole group is searched for a vacant place first, so a dead one is
    // overwritten only when no vacant one is left.
    for (uint16_t wanted : {uint16_t{CREW_VACANT}, uint16_t{CREW_DEAD}})
        for (int32_t place = first; place <= last; ++place) {
            CrewMember* m = crew_member(player, place);
            if (m && m->flags == wanted) return place;
        }
    return ROSTER_NOBODY;
}

// Puts an added person where the script said, in the location's person
// list at once, so that it counts as aboard and its needs have a place.
void place_added(PLAYER* player, CrewMember* m, int32_t where) {
    // Values above 1000 mean a planet, 1000 and below a location id. The value is kept in
    // place_id, from which duty_text_of names the planet.
    if (where > 1000) {
        crew_settle_at(m, player_location(player, LOCATION_PLANET));
        m->set_duty(DUTY_PLANET);
        m->place_id = static_cast<int16_t>(where > INT16_MAX ? INT16_MAX : where);
    } else {
        // Settling comes before set_duty, because routes are looked up from the current location;
        // a person standing nowhere would get no destination.
        crew_settle_at(m, player_location(player, where));
        m->set_duty(DUTY_NONE);
    }
}

// Fills a place that has no extra fields to set up. A place reused after crew_kill was already
// taken out of its location's list, so resetting its pointers leaves no stale entry behind.
// Answers ROSTER_NOBODY when the group is full.
int32_t add_plain(PLAYER* player, int32_t first, int32_t last, int32_t where) {
    const int32_t place = free_place(player, first, last);
    if (place == ROSTER_NOBODY) return place;
    CrewMember* m = crew_member(player, place);
    crew_init_fields(m, static_cast<int16_t>(place));
    place_added(player, m, where);
    return place;
}

// Shared results: the next duty text overwrites the last one, so a caller must copy a text it
// wants to keep. Names have their own buffer, so one name and one duty text can be used together.
char duty_text_buffer[64];
char display_name_buffer[32];

// `deck` must be 0 to 3; it is not checked here, and the callers derive it from ranges that ensure
// it.
const char* deck_repairs(int32_t deck) {
    static const char* const texts[4] = {"REPAIRS ON DECK1", "REPAIRS ON DECK2", "REPAIRS ON DECK3",
                                         "REPAIRS ON SDECK"};
    return texts[deck];
}

const char* numbered(const char* format, int32_t n) {
    std::snprintf(duty_text_buffer, sizeof duty_text_buffer, format, n);
    return duty_text_buffer;
}

const char* fixed(const char* text) {
    std::snprintf(duty_text_buffer, sizeof duty_text_buffer, "%s", text);
    return duty_text_buffer;
}

// Marines show their countdown; with the Combat Officer on station it
// falls by five a minute, so a fifth of it is the minutes left.
const char* readiness_text(PLAYER* player, CrewMember* m) {
    int32_t n = m->signal(1);
    // Rounds up, so 7 left gives (7 + 4) / 5 = 2 minutes and 5 gives 1. The waiting value -1
    // becomes 0 and still shows the preparation text.
    if (crew_on_station(player, PLACE_COMBAT_OFFICER)) n = (n + 4) / 5;
    if (n < 1) return fixed("PREP FOR COMBAT");
    std::snprintf(duty_text_buffer, sizeof duty_text_buffer, "READY IN %d MIN%s",
                  static_cast<int>(n), n > 1 ? "S" : "");
    return duty_text_buffer;
}

const char* duty_text_of(PLAYER* player, CrewMember* m) {
    const int32_t d = m->duty;
    // The deck blocks differ in size, 12, 12, 20 and 9 codes, so their limits are written out
    // instead of divided.
    if (d >= 0 && d <= 52) {
        const int32_t deck = d <= 11 ? 0 : (d <= 23 ? 1 : (d <= 43 ? 2 : 3));
        return fixed(deck_repairs(deck));
    }
    // Blocks of equal size are divided: code 70 gives (70 - 53) / 16 + 1 = 2, so IC2. The next two
    // lines do the same with blocks of 12 and 14.
    if (d >= 53 && d <= 116) return numbered("REPAIRS ON IC%d", (d - 53) / 16 + 1);
    if (d >= 117 && d <= 164) return numbered("REPAIRS ON SH%d", (d - 117) / 12 + 1);
    if (d >= 165 && d <= 220) return numbered("REPAIRS ON ATV%d", (d - 165) / 14 + 1);
    if (d >= 296 && d <= 299) return fixed(deck_repairs(d - 296));
    if (d == DUTY_ON_STATION) return fixed("ON-STATION");
    if (d >= 302 && d <= 305) return numbered("IC%d PILOT", d - 301);
    if (d >= 306 && d <= 309) return numbered("IC%d COPILOT", d - 305);
    if (d >= 310 && d <= 313) return numbered("IC%d EVAC POD", d - 309);
    if (d >= 314 && d <= 317) return numbered("READYING IC%d", d - 313);
    if (d == 326) return fixed("TRANSPORTER");
    if (d >= 327 && d <= 330) return numbered("SHUTTLE %d", d - 326);
    if (d == 331) return fixed("SEARCHING");
    if (d == DUTY_PLANET) return fixed(navdata_name(navdata_root, m->place_id));
    if (d == DUTY_MEDIBAY) {
        // The health is the clone's progress.
        if (m->flags & CREW_CLONING) return numbered("%d%% COMPLETE", m->health);
        if (m->flags & CREW_SUSPENDED) return fixed("SUSPENDED");
        return fixed("MEDIBAY");
    }
    if (d == 334) return fixed("DETENTION HOLD");
    if (d == DUTY_ESCAPED) return fixed("ESCAPED");
    if (d >= 336 && d <= 339) return numbered("HIJACKED SC%d", d - 335);
    if (d == DUTY_PREP_FOR_COMBAT) return readiness_text(player, m);
    if (d == DUTY_READY_TO_DEPLOY) return fixed("READY TO DEPLOY");
    if (d == 343) return fixed("EXTRACT");
    if (d >= 344 && d <= 347) return numbered("ATV %d", d - 343);
    // An idle person has no activity to show, so the text is the name of the place it stands in.
    if (d == DUTY_NONE) {
        const Location* l = m->current_location;
        return fixed(l && l->name ? l->name : "UNKNOWN");
    }
    return fixed("UNKNOWN");
}

// Positions in person_colours, not colour values: COLOUR_7 is the eighth entry, 12. The table's
// order and this list must change together.
enum ColourEntry { COLOUR_0, COLOUR_1, COLOUR_2, COLOUR_3, COLOUR_4, COLOUR_5, COLOUR_6, COLOUR_7 };

// Uses the limits of `needs`: below 15 the person is sent for care, from 90 it may return to work.
// fatigue_entry likewise follows 85 and 10, so changed limits belong in both places.
int32_t health_entry(const CrewMember* m) {
    return m->health < 15 ? COLOUR_7 : (m->health >= 90 ? COLOUR_0 : COLOUR_6);
}
int32_t fatigue_entry(const CrewMember* m) {
    return m->fatigue > 85 ? COLOUR_7 : (m->fatigue > 10 ? COLOUR_6 : COLOUR_0);
}
// Cloning and suspension are tested before death because a dead person can carry those flags too
// and would otherwise show only as dead.
int32_t flags_entry(const CrewMember* m) {
    if (m->flags == CREW_VACANT) return COLOUR_4;
    if (m->flags & (CREW_CLONING | CREW_SUSPENDED)) return COLOUR_2;
    if (m->flags & CREW_DEAD) return COLOUR_1;
    if (m->flags & (CREW_INFECTED | CREW_RADIATED)) return COLOUR_3;
    return COLOUR_0;
}
int32_t duty_entry(const CrewMember* m) {
    return m->duty == DUTY_NONE ? COLOUR_0 : (m->duty == DUTY_MEDIBAY ? COLOUR_6 : COLOUR_5);
}

template <class Entry>
int16_t colour_of(PLAYER* player, int32_t index, Entry entry) {
    CrewMember* m = crew_member(player, index);
    return m ? person_colours[entry(m)] : person_colours[COLOUR_0];
}

}  // namespace

const ImageRecord crew_base_form = {
    "CrewMember", base_fields, sizeof base_fields / sizeof base_fields[0], CREW_BASE_FORM_SIZE};

const int16_t person_colours[8] = {10, 8, 5, 6, 7, 11, 14, 12};

// --- CrewMember -------------------------------------------------------------

void CrewMember::set_duty(int16_t code) {
    // Codes not listed below store the duty and leave the destination as it was. A listed one is
    // turned into a location by its distance from the first: 329 gives LOCATION_SHUTTLE_1 + 2.
    duty = code;
    if (code == 326)
        crew_go_to_location(this, LOCATION_TRANSPORTER_ROOM);
    else if (code >= 327 && code <= 330)
        crew_go_to_location(this, LOCATION_SHUTTLE_1 + (code - 327));
    else if (code == DUTY_MEDIBAY)
        crew_go_to_location(this, LOCATION_MEDIBAY);
    else if (code >= 344 && code <= 347)
        crew_go_to_location(this, LOCATION_ATV_1 + (code - 344));
}

void CrewMember::update() {
    base_update(this);
}

bool CrewMember::write(FILE* stream) const {
    uint8_t bytes[CREW_BASE_FORM_SIZE];
    // The cast matters: the table's offsets count from CrewFields, not from the start of an object
    // with virtual functions.
    image_write(crew_base_form, static_cast<const CrewFields*>(this), bytes);
    return crew_form_write(stream, bytes, sizeof bytes);
}

bool CrewMember::read(FILE* stream) {
    uint8_t bytes[CREW_BASE_FORM_SIZE];
    // A short read returns before image_read, so the fields keep their old values on failure.
    if (!crew_form_read(stream, bytes, sizeof bytes)) return false;
    image_read(crew_base_form, static_cast<CrewFields*>(this), bytes);
    // The loader puts the person back into the location of its id.
    current_location = destination = nullptr;
    return true;
}

// Code 6 makes a person leave a location it no longer accepts; other codes do nothing here.
// Classes with more signals override this.
int32_t CrewMember::signal(int16_t code) {
    if (code == 6 && current_location && !accepts_location(current_location))
        crew_move_to_best_neighbour(this);
    return 0;
}

Location* CrewMember::find_location(int16_t need) {
    Location* here = current_location;
    if (!here) return nullptr;
    if (need == LOC_AIR || need == LOC_MEDICAL) return location_find_flags(here, need);
    if (need == LOC_REST) {
        // Tries the class's rest places in order of preference until one is found. A rest_location
        // override must end its list with -1, or the loop would not stop when none can be found.
        for (int32_t i = 0;; ++i) {
            const int16_t id = rest_location(i);
            if (id == -1) return nullptr;
            if (Location* found = location_find(here, id)) return found;
        }
    }
    if (need == LOC_FOOD) {
        if (Location* galley = location_find(here, LOCATION_GALLEY)) return galley;
        return location_find(here, LOCATION_MEDIBAY);
    }
    return nullptr;
}

// Below a condition of 10 nobody enters; from 10 to 24 only people with a duty do. At 18 a
// repairer walks in while an idle person is refused, and crew_step then leaves it where it is.
bool CrewMember::accepts_location(Location* location) {
    const int32_t condition = location_condition(location);
    if (duty == DUTY_NONE && condition < 25) return false;
    return condition >= 10;
}

// Without the wide step, health 30 less 200 would be -170, which wraps to 86 in eight bits, and
// the person would survive.
void CrewMember::injure(int32_t amount) {
    // Wide arithmetic: a large amount must not wrap the 8-bit health.
    health = clamp_percent(int32_t{health} - amount);
    fatigue = clamp_percent(int32_t{fatigue} + 1);
    if (health <= 0) crew_kill(this);
}

// --- Member operations --------------------------------------------------------

void crew_init_fields(CrewMember* m, int16_t index) {
    m->health = 100;
    m->fatigue = 0;
    // New people start with 5 to 19 experience.
    m->experience = static_cast<uint8_t>(5 + draw(15));
    m->flags = CREW_ACTIVE;
    m->health_acc = m->fatigue_acc = 0;
    m->experience_acc = 0;
    m->hunger = 0;
    m->deploy_tag = m->place_id = 0;
    m->log_only = 0;
    // Only the pointers are dropped; no location's person list is touched. The person must not be
    // standing in one when this runs.
    m->current_location = m->destination = nullptr;
    m->current_location_id = m->destination_id = -1;
    m->saved_duty = m->duty = m->aux_word = -1;
    m->roster_index = index;
    m->equipment_1 = m->equipment_2 = 100;
}

// Empties the place but, like the set-up, does not take the person out of a location's list; that
// has to happen before.
void crew_clear_fields(CrewMember* m) {
    m->health = m->fatigue = 0;
    m->experience = 0;
    m->flags = CREW_VACANT;
    m->saved_duty = -1;
    m->duty = DUTY_NONE;
    m->aux_word = -1;
    m->current_location = m->destination = nullptr;
    m->current_location_id = m->destination_id = -1;
}

void crew_kill(CrewMember* m) {
    if (m->flags & CREW_VACANT) return;
    m->health = 0;
    m->fatigue = 100;
    // Assigned rather than added, so infection, readiness and the rest vanish and the place is
    // exactly DEAD, as free_place requires for reuse.
    m->flags = CREW_DEAD;
    m->saved_duty = -1;
    m->duty = DUTY_NONE;
    m->aux_word = -1;
    // Must come before crew_clear_location, which drops the pointer that leads to the list.
    if (m->current_location) m->current_location->persons.remove(m);
    crew_clear_location(m);
}

void crew_restore_fields(CrewMember* m) {
    m->health = 100;
    m->fatigue = 0;
    m->experience = 100;
    // Revival after crew_kill gives back the flags and an idle duty but no location; until someone
    // places the person, the walking functions do nothing for it.
    if (m->flags & CREW_DEAD) {
        m->flags &= static_cast<uint16_t>(~CREW_DEAD);
        m->set_flags(CREW_ACTIVE);
        m->duty = DUTY_NONE;
    }
    m->flags &= static_cast<uint16_t>(~(CREW_INFECTED | CREW_CLONING | CREW_SUSPENDED));
}

void crew_heal_member(CrewMember* m) {
    m->health = clamp_percent(int32_t{m->health} + 25);
}

void crew_cure_member(CrewMember* m) {
    m->flags &= static_cast<uint16_t>(~CREW_INFECTED);
}

int8_t crew_health(const CrewMember* m) {
    return m->health;
}

int8_t crew_fatigue(const CrewMember* m) {
    return m->fatigue;
}

bool crew_is_available(const CrewMember* m) {
    return (m->flags & CREW_ACTIVE) && (m->duty == DUTY_NONE || m->duty == DUTY_ON_STATION);
}

uint16_t person_flags(const CrewMember* m) {
    return m->flags;
}

void person_clear_flags(CrewMember* m, uint16_t bits) {
    m->flags &= static_cast<uint16_t>(~bits);
}

int16_t person_duty(const CrewMember* m) {
    return m->duty;
}

int16_t person_location(const CrewMember* m) {
    return m->current_location_id;
}

// Sets a destination without moving anyone. If the location cannot be found the person's own place
// becomes the destination, so it stays put instead of chasing an old one.
void crew_go_to_location(CrewMember* m, int32_t id) {
    // -1 looks the stored id up again, which helps after `read` has kept the ids but cleared the
    // pointers. The current location must be set first, otherwise the stored id is overwritten
    // with -1.
    if (id == -1) id = m->destination_id;
    Location* here = m->current_location;
    Location* found = here ? location_find(here, id) : nullptr;
    m->destination = found ? found : here;
    m->destination_id = m->destination ? m->destination->id : -1;
}

void crew_go_to_component(CrewMember* m, int32_t slot) {
    Location* here = m->current_location;
    Location* found = here ? location_find_component(here, slot) : nullptr;
    m->destination = found ? found : here;
    m->destination_id = m->destination ? m->destination->id : -1;
}

// Interrupts a duty for a need. Only the first interruption is saved: a repairer on duty 40 sent
// to the medibay and then to rest still has 40 to return to.
void crew_go_for_need(CrewMember* m, int16_t duty, int32_t id) {
    if (m->saved_duty == -1) m->saved_duty = m->duty;
    // Written directly instead of through set_duty, which may pick a destination of its own.
    m->duty = duty;
    crew_go_to_location(m, id);
}

void crew_resume_duty(CrewMember* m) {
    if (m->saved_duty == -1) {
        m->set_duty(DUTY_NONE);
        return;
    }
    // saved_duty is cleared only after set_duty, so during that call the person still counts as
    // interrupted. With nothing saved the person simply becomes idle.
    const int16_t duty = m->saved_duty;
    m->set_duty(duty);
    m->saved_duty = -1;
}

// Walks at most one location towards the destination. No path is stored; the next hop is asked for
// each time, so a refused or missing hop just means waiting here and trying again later.
void crew_step(CrewMember* m) {
    Location* here = m->current_location;
    if (!here || here == m->destination) return;
    Location* next = location_next_hop(here, m->destination_id);
    if (!next || !m->accepts_location(next)) return;
    location_remove_person(here, m);
    location_add_person(next, m);
}

// Keeps the pointer and the saved id in step. The person lists are not changed here.
void crew_set_location(CrewMember* m, Location* location) {
    m->current_location = location;
    m->current_location_id = location ? location->id : -1;
}

void crew_clear_location(CrewMember* m) {
    m->current_location = nullptr;
    m->current_location_id = -1;
}

// For someone who stands nowhere yet: it adds to the new list without leaving an old one. Making
// the place its own destination also keeps crew_step from walking the person away.
void crew_settle_at(CrewMember* m, Location* location) {
    if (!location) return;
    location_add_person(location, m);
    m->destination = location;
    m->destination_id = location->id;
}

// Leaves the destination alone, so later steps may lead back. The neighbour is entered without
// asking accepts_location.
void crew_move_to_best_neighbour(CrewMember* m) {
    if (!m->current_location) return;
    Location* best = location_best_neighbour(m->current_location);
    if (!best) return;
    location_remove_person(m->current_location, m);
    location_add_person(best, m);
}

// Evacuation moves people two locations per call. It requires the very condition under which
// location_part skips its own step, so the two do not add up.
void crew_evacuation_steps(CrewMember* m) {
    if (vacant_or_dead(m) || !m->current_location) return;
    if (location_ship_condition(m->current_location) != CONDITION_EVACUATE) return;
    crew_step(m);
    crew_step(m);
}

// A null stream or a partial write answers false; in the latter case some bytes may already be in
// the stream.
bool crew_form_write(FILE* stream, const uint8_t* bytes, uint32_t size) {
    return stream && std::fwrite(bytes, 1, size, stream) == size;
}

bool crew_form_read(FILE* stream, uint8_t* bytes, uint32_t size) {
    return stream && std::fread(bytes, 1, size, stream) == size;
}

// --- Roster operations --------------------------------------------------------

CrewMember* crew_member(PLAYER* player, int32_t index) {
    // The one bounds check the roster functions rely on. The entry itself may also be null, so
    // callers test the result in either case.
    if (!player || index < 0 || index >= ROSTER_PLACES) return nullptr;
    return player->roster[index];
}

uint16_t crew_flags(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    return m ? m->flags : static_cast<uint16_t>(CREW_VACANT);
}

int16_t crew_duty(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    return m ? m->duty : DUTY_NONE;
}

// The starts run from high to low, so the first one not above the index belongs to its group;
// reordering them would give wrong answers.
int32_t crew_group_start(int32_t index) {
    static const int16_t starts[] = {PLACE_FIRST_PRISONER,        PLACE_FIRST_GUEST,
                                     PLACE_FIRST_MARINE,          PLACE_FIRST_MEDIC,
                                     PLACE_FIRST_FLIGHT_ENGINEER, PLACE_FIRST_SYSTEM_ENGINEER,
                                     PLACE_FIRST_PILOT,           PLACE_COMMANDER};
    if (index < 0 || index > PLACE_LAST) return ROSTER_NOBODY;
    for (int16_t s : starts)
        if (index >= s) return s;
    return ROSTER_NOBODY;
}

void crew_update(PLAYER* player, int32_t index) {
    if (CrewMember* m = crew_member(player, index)) m->update();
}

void crew_assign_duty(PLAYER* player, int32_t index, int16_t code) {
    if (CrewMember* m = crew_member(player, index)) m->set_duty(code);
}

void crew_stand_down(PLAYER* player, int32_t index) {
    crew_assign_duty(player, index, DUTY_NONE);
}

void crew_heal(PLAYER* player, int32_t index) {
    if (CrewMember* m = crew_member(player, index)) crew_heal_member(m);
}

void crew_cure_infection(PLAYER* player, int32_t index) {
    if (CrewMember* m = crew_member(player, index)) crew_cure_member(m);
}

// Having a location is not enough: the person must be found by a search that starts at the bridge.
// Without a bridge nobody counts as aboard.
bool crew_is_aboard(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    if (!m || vacant_or_dead(m)) return false;
    Location* bridge = player_location(player, LOCATION_BRIDGE);
    return bridge && location_find_person(bridge, index);
}

// Moves the person at once but, unlike crew_settle_at, keeps the destination, so a later step may
// walk it on from there.
void crew_place_at(PLAYER* player, int32_t index, int32_t location_id) {
    CrewMember* m = crew_member(player, index);
    Location* loc = player_location(player, location_id);
    if (!m || !loc) return;
    // Standing in two lists at once would outlive a death in either.
    if (m->current_location) location_remove_person(m->current_location, m);
    location_add_person(loc, m);
}

bool crew_on_station(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    return m && (m->flags & CREW_ACTIVE) && m->duty == DUTY_ON_STATION;
}

// Guests go through their own init because it also takes the name. The cast relies on the guest
// places of the roster holding Guest objects.
int32_t crew_add_guest(PLAYER* player, const char* name, int32_t where) {
    const int32_t place = free_place(player, PLACE_FIRST_GUEST, PLACE_FIRST_PRISONER - 1);
    if (place == ROSTER_NOBODY) return place;
    auto* guest = static_cast<Guest*>(crew_member(player, place));
    guest->init(static_cast<int16_t>(place), name);
    place_added(player, guest, where);
    return place;
}

int32_t crew_add_prisoner(PLAYER* player, int32_t where) {
    return add_plain(player, PLACE_FIRST_PRISONER, PLACE_FIRST_INTRUDER - 1, where);
}

int32_t crew_add_intruder(PLAYER* player, int32_t where) {
    return add_plain(player, PLACE_FIRST_INTRUDER, PLACE_LAST, where);
}

int32_t crew_count_officers(PLAYER* p) {
    return count_active(p, PLACE_COMMANDER, PLACE_FIRST_PILOT - 1);
}
int32_t crew_count_pilots(PLAYER* p) {
    return count_active(p, PLACE_FIRST_PILOT, PLACE_FIRST_SYSTEM_ENGINEER - 1);
}
int32_t crew_count_system_engineers(PLAYER* p) {
    return count_active(p, PLACE_FIRST_SYSTEM_ENGINEER, PLACE_FIRST_FLIGHT_ENGINEER - 1);
}
int32_t crew_count_flight_engineers(PLAYER* p) {
    return count_active(p, PLACE_FIRST_FLIGHT_ENGINEER, PLACE_FIRST_MEDIC - 1);
}
int32_t crew_count_medics(PLAYER* p) {
    return count_active(p, PLACE_FIRST_MEDIC, PLACE_FIRST_MARINE - 1);
}
int32_t crew_count_marines(PLAYER* p) {
    return count_active(p, PLACE_FIRST_MARINE, PLACE_FIRST_GUEST - 1);
}
int32_t crew_count_guests(PLAYER* p) {
    return count_active(p, PLACE_FIRST_GUEST, PLACE_FIRST_PRISONER - 1);
}
int32_t crew_count_prisoners(PLAYER* p) {
    return count_active(p, PLACE_FIRST_PRISONER, PLACE_FIRST_INTRUDER - 1);
}
// Goes by duty alone, whatever the flags, and covers the places from the first guest to the last.
// crew_kill resets the duty, so someone who dies is no longer counted.
int32_t crew_count_escaped(PLAYER* p) {
    return count_places(p, PLACE_FIRST_GUEST, PLACE_LAST,
                        [](const CrewMember* m) { return m->duty == DUTY_ESCAPED; });
}

const char* crew_duty_text(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    if (!m) return fixed("");
    // A dead person being cloned is not blanked out, so that its progress or suspension can be
    // shown.
    const bool dead = (m->flags & CREW_DEAD) && !(m->flags & (CREW_CLONING | CREW_SUSPENDED));
    if ((m->flags & CREW_VACANT) || dead) return fixed("- - - - -");
    return duty_text_of(player, m);
}

const char* crew_display_name(PLAYER* player, int32_t index) {
    char* out = display_name_buffer;
    const size_t size = sizeof display_name_buffer;
    CrewMember* m = crew_member(player, index);
    out[0] = 0;
    if (!m) return out;
    auto numbered_name = [&](const char* format, int32_t n) {
        std::snprintf(out, size, format, static_cast<int>(n));
    };
    if (index == PLACE_COMMANDER) {
        // The text from player_get_text lives only until the end of this statement, so it has to
        // be copied into the buffer here.
        std::snprintf(out, size, "%s", player_get_text(player->commander_name).c_str());
    } else if (index < PLACE_FIRST_SYSTEM_ENGINEER) {
        const char* name = static_cast<Officer*>(m)->name();
        std::snprintf(out, size, "%s", name ? name : "");
    } else if (index < PLACE_FIRST_FLIGHT_ENGINEER) {
        // The number subtracted has to be one less than the group's first place for the numbering
        // to start at 1; the same holds for the groups below.
        numbered_name("SYSTEM ENG. #%d", index - 16);
    } else if (index < PLACE_FIRST_MEDIC) {
        numbered_name("FLIGHT ENG. #%d", index - 36);
    } else if (index < PLACE_FIRST_MARINE) {
        numbered_name("MEDIC #%d", index - 56);
    } else if (index < PLACE_FIRST_GUEST) {
        numbered_name("MARINE #%d", index - 76);
    } else if (index < PLACE_FIRST_PRISONER) {
        const Guest* g = static_cast<const Guest*>(m);
        // A full guest_name has no terminator, so it goes through player_get_text instead of
        // straight into the format.
        std::snprintf(out, size, "%s", player_get_text(g->guest_name).c_str());
    } else if (index < PLACE_FIRST_INTRUDER) {
        numbered_name("PRISONER #%d", index - 156);
    } else {
        numbered_name("INTRUDER #%d", index - 196);
    }
    return out;
}

const char* crew_status_text(PLAYER* player, int32_t index) {
    if (!crew_member(player, index)) return "";
    const uint16_t f = crew_flags(player, index);
    const bool inf = f & CREW_INFECTED, rad = f & CREW_RADIATED, rdy = f & CREW_READY;
    // Combinations are tested before single flags, otherwise RADIATED would hide the rest. Someone
    // radiated and infected but not ready shows as RADIATED only.
    if (inf && rad && rdy) return "RA/IN/RD";
    if (rad && rdy) return "RAD/RDY";
    if (rad) return "RADIATED";
    if (inf && rdy) return "INF/RDY";
    if (inf) return "INFECTED";
    if (rdy) return "READY";
    // Checked before ACTIVE and DEAD so that a dead person in cloning is shown as CLONING.
    if (f & (CREW_CLONING | CREW_SUSPENDED)) return "CLONING";
    if (f & CREW_ACTIVE) return "ACTIVE";
    if (f & CREW_DEAD) return "DEAD";
    return "VACANT";
}

int16_t crew_health_colour(PLAYER* player, int32_t index) {
    return colour_of(player, index, health_entry);
}
int16_t crew_fatigue_colour(PLAYER* player, int32_t index) {
    return colour_of(player, index, fatigue_entry);
}
int16_t crew_flags_colour(PLAYER* player, int32_t index) {
    return colour_of(player, index, flags_entry);
}
int16_t crew_duty_colour(PLAYER* player, int32_t index) {
    return colour_of(player, index, duty_entry);
}

// One colour for the whole person: the first of flags, health and fatigue that is not normal wins,
// and the duty decides only when all three are. Someone infected with health 10 gets the
// infection's colour 6, not the 12 of low health.
int16_t crew_colour(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    if (!m) return person_colours[COLOUR_0];
    for (int32_t entry : {flags_entry(m), health_entry(m), fatigue_entry(m)})
        if (entry != COLOUR_0) return person_colours[entry];
    return person_colours[duty_entry(m)];
}
