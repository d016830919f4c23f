/*
 * Defines how the different kinds of people on the roster react to duties, updates, signals and
 * injury, how they are saved, and which class is created for a roster place. A duty order is
 * stored in duty and then turned into a trip; codes a class does not handle go up to its parent.
 * An update does the class's own work first and then hands over to CrewMember::update. A saved
 * form is the class's own field tables followed by the base form, so reading must list its parts
 * in the order writing did. Officers and pilots keep their hiring values, from which cloning
 * restarts them.
 */
#include "player/crew_classes.h"

#include <cstddef>
#include <new>
#include <utility>

#include "core/fatal.h"
#include "core/random.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/ship_layout.h"

namespace {

// Scales a random number to 0..n-1, provided game_rand stays below 32768: with 16384, draw(11) is
// 16384 * 11 / 32768 = 5. The multiplication comes first because dividing first would give 0 for
// such inputs.
int32_t draw(int32_t n) {
    return (game_rand() * n) / 32768;
}

// Someone being cloned counts as dead here too, because Officer::signal sets CREW_DEAD and
// CREW_CLONING together.
bool vacant_or_dead(const CrewMember* m) {
    return m->flags & (CREW_VACANT | CREW_DEAD);
}

// Rest lists end in -1.
const int16_t officer_rest[] = {LOCATION_OFFICERS_QTRS,    LOCATION_PERSONNEL_QTRS_1,
                                LOCATION_PERSONNEL_QTRS_2, LOCATION_TROOP_QTRS_1,
                                LOCATION_TROOP_QTRS_2,     LOCATION_FITNESS_CENTER,
                                LOCATION_LIBRARY,          -1};
// Shared by pilots, system engineers, flight engineers and medics, so a change of order here
// reaches all four.
const int16_t engineer_rest[] = {LOCATION_PERSONNEL_QTRS_2, LOCATION_PERSONNEL_QTRS_1,
                                 LOCATION_TROOP_QTRS_1,     LOCATION_TROOP_QTRS_2,
                                 LOCATION_FITNESS_CENTER,   LOCATION_LIBRARY,
                                 LOCATION_OFFICERS_QTRS,    -1};
const int16_t guest_rest[] = {LOCATION_PERSONNEL_QTRS_1, LOCATION_PERSONNEL_QTRS_2,
                              LOCATION_TROOP_QTRS_1,     LOCATION_TROOP_QTRS_2,
                              LOCATION_FITNESS_CENTER,   LOCATION_LIBRARY,
                              LOCATION_OFFICERS_QTRS,    -1};
const int16_t troop1_rest[] = {
    LOCATION_TROOP_QTRS_1,     LOCATION_TROOP_QTRS_2,     LOCATION_FITNESS_CENTER, LOCATION_LIBRARY,
    LOCATION_PERSONNEL_QTRS_1, LOCATION_PERSONNEL_QTRS_2, LOCATION_OFFICERS_QTRS,  -1};
const int16_t troop2_rest[] = {
    LOCATION_TROOP_QTRS_2,     LOCATION_TROOP_QTRS_1,     LOCATION_FITNESS_CENTER, LOCATION_LIBRARY,
    LOCATION_PERSONNEL_QTRS_1, LOCATION_PERSONNEL_QTRS_2, LOCATION_OFFICERS_QTRS,  -1};
const int16_t prisoner_rest[] = {LOCATION_DETENTION_HOLD, -1};

// An index outside the list gives the same -1 as the list's end, so a caller that counts too far
// still sees the end. With prisoner_rest, index 0 gives the detention hold, while 1 (the stored
// end) and 2 (out of range) both give -1.
template <size_t N>
int16_t rest_entry(const int16_t (&list)[N], int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < N ? list[i] : -1;
}

// The last number of an entry is the field's byte offset within its part of the saved form. Moving
// one changes the save format, and the size in the matching ImageRecord below has to follow.
const ImageField officer_fields[] = {
    IMAGE_FIELD(OfficerFields, hire_experience, 0),
    IMAGE_FIELD(OfficerFields, officer_byte, 1),
};
const ImageField pilot_fields[] = {
    IMAGE_FIELD(PilotFields, skill_1, 0),      IMAGE_FIELD(PilotFields, skill_2, 1),
    IMAGE_FIELD(PilotFields, sorties, 2),      IMAGE_FIELD(PilotFields, kills, 4),
    IMAGE_FIELD(PilotFields, hire_skill_1, 6), IMAGE_FIELD(PilotFields, hire_skill_2, 7),
    IMAGE_FIELD(PilotFields, pilot_byte, 8),
};
const ImageField marine_fields[] = {
    IMAGE_FIELD(MarineFields, countdown, 0), IMAGE_FIELD(MarineFields, gear_1, 1),
    IMAGE_FIELD(MarineFields, gear_2, 2),    IMAGE_FIELD(MarineFields, gear_3, 3),
    IMAGE_FIELD(MarineFields, charges, 4),   IMAGE_FIELD(MarineFields, supplies, 5),
};
const ImageField guest_fields[] = {
    IMAGE_FIELD(GuestFields, guest_name, 0),
};

// A class's form is its own fields' tables in order, then the base form.
struct FormPart {
    // The record pointer is untyped, so callers must cast to the layout's own fields struct before
    // storing it. The offsets count from the start of that struct, which need not be where the
    // whole crew object begins.
    const ImageRecord* layout;
    const void* record;
};

// Packs the parts one behind the other and puts the base form last. For a pilot the pilot part
// takes bytes 0-8, the officer part bytes 9-10, and the base form starts at 11.
template <size_t N>
bool write_form(FILE* stream, const CrewMember* m, const FormPart (&parts)[N]) {
    // The parts and the base form together must fit in these 64 bytes; nothing below checks it. A
    // pilot's parts take 11, which leaves 53 for the base form. read_form has the same limit.
    uint8_t bytes[64];
    uint32_t at = 0;
    for (const FormPart& part : parts) {
        image_write(*part.layout, part.record, bytes + at);
        at += part.layout->size;
    }
    image_write(crew_base_form, static_cast<const CrewFields*>(m), bytes + at);
    return crew_form_write(stream, bytes, at + CREW_BASE_FORM_SIZE);
}

struct ReadPart {
    const ImageRecord* layout;
    void* record;
};

// The mirror of write_form: the parts must come in the same order, since the form is split by
// their sizes alone.
template <size_t N>
bool read_form(FILE* stream, CrewMember* m, const ReadPart (&parts)[N]) {
    uint8_t bytes[64];
    uint32_t total = CREW_BASE_FORM_SIZE;
    for (const ReadPart& part : parts) total += part.layout->size;
    // The whole form is fetched before any field is changed, so a failed read leaves the member as
    // it was.
    if (!crew_form_read(stream, bytes, total)) return false;
    uint32_t at = 0;
    for (const ReadPart& part : parts) {
        image_read(*part.layout, part.record, bytes + at);
        at += part.layout->size;
    }
    image_read(crew_base_form, static_cast<CrewFields*>(m), bytes + at);
    // Pointers held from before the load are dropped. Until current_location is set again, the
    // engineer and marine updates skip their location work, as both test it for null.
    m->current_location = m->destination = nullptr;
    return true;
}

// Clamps before narrowing back to a byte: 10 worn by 25 gives -15 and so 0, where a plain cast
// would wrap to 241. The upper limit matters for a negative amount, which raises the value.
uint8_t worn(uint8_t value, int32_t amount) {
    const int32_t v = int32_t{value} - amount;
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The factory uses the non-throwing new, so a failed allocation arrives here as null and is
// reported before the first access. The roster index set here is the one Officer::end_cloning
// later initialises the person with again.
template <class T>
T* made(T* member, int32_t place) {
    if (!member) alloc_failed("pl_crew", __LINE__);
    member->roster_index = static_cast<int16_t>(place);
    return member;
}

}  // namespace

// The two numbers are the field count and the size in bytes. The size decides where the next part
// starts in a form: the pilot's last field is one byte at offset 8, hence 9.
const ImageRecord crew_officer_form = {"Officer", officer_fields, 2, 2};
const ImageRecord crew_pilot_form = {"Pilot", pilot_fields, 7, 9};
const ImageRecord crew_marine_form = {"Marine", marine_fields, 6, 6};
const ImageRecord crew_guest_form = {"Guest", guest_fields, 1, GUEST_NAME_SIZE};

// --- Officers -------------------------------------------------------------------

void Officer::set_duty(int16_t code) {
    duty = code;
    // A plain officer has no station to walk to, so only the duty is recorded. Commander and
    // StationOfficer catch this code before it gets here and add the trip.
    if (code == DUTY_ON_STATION) return;
    if (code == DUTY_NONE)
        crew_go_to_location(this, LOCATION_OFFICERS_QTRS);
    else
        CrewMember::set_duty(code);
}

void Officer::update() {
    // The dead are cloned through their signals, not their update.
    if (vacant_or_dead(this)) return;
    CrewMember::update();
}

bool Officer::write(FILE* stream) const {
    const FormPart parts[] = {{&crew_officer_form, static_cast<const OfficerFields*>(this)}};
    return write_form(stream, this, parts);
}

bool Officer::read(FILE* stream) {
    const ReadPart parts[] = {{&crew_officer_form, static_cast<OfficerFields*>(this)}};
    return read_form(stream, this, parts);
}

int32_t Officer::signal(int16_t code) {
    switch (code) {
        case 2:
            // A plain assignment, not an addition: any other flag the officer carried is dropped
            // at death. The duty is likewise written directly, so no trip is started for the body.
            flags = CREW_DEAD | CREW_CLONING;
            health_acc = 0;
            duty = DUTY_MEDIBAY;
            return 0;
        case 3:
            // Codes 3 and 4 pause and resume cloning by swapping the two flags. health and
            // health_acc are left alone, so code 5 does nothing while suspended and later carries
            // on from the same point.
            flags &= static_cast<uint16_t>(~CREW_CLONING);
            set_flags(CREW_SUSPENDED);
            return 0;
        case 4:
            flags &= static_cast<uint16_t>(~CREW_SUSPENDED);
            set_flags(CREW_CLONING);
            return 0;
        case 5:
            if (!(flags & CREW_CLONING)) return 0;
            // Twelve signals make one step of 5 health, so a clone starting from 0 needs 20 steps,
            // or 240 signals. The 1 returned tells the caller that this signal finished the clone;
            // the other paths return 0.
            ++health_acc;
            if (health_acc >= 12) {
                health = static_cast<int8_t>(health + 5);
                health_acc = static_cast<uint8_t>(health_acc - 12);
            }
            if (health >= 100) {
                end_cloning();
                return 1;
            }
            return 0;
        default:
            return CrewMember::signal(code);
    }
}

int16_t Officer::rest_location(int32_t i) const {
    return rest_entry(officer_rest, i);
}

void Officer::init(int16_t index) {
    crew_init_fields(this, index);
    officer_byte = 0;
    // Gives 15 to 25. It is set after crew_init_fields so that the drawn value stands, and the
    // copy in hire_experience is what a clone gets back.
    experience = static_cast<uint8_t>(15 + draw(11));
    hire_experience = experience;
}

void Officer::make_vacant() {
    crew_clear_fields(this);
}

void Officer::restore() {
    crew_restore_fields(this);
}

void Officer::end_cloning() {
    // A fresh person: what was learnt since hiring is lost.
    crew_init_fields(this, roster_index);
    // An officer hired at 18 who had reached 60 comes back at 18. The assignments follow
    // crew_init_fields so that they have the last word over it.
    experience = hire_experience;
    duty = DUTY_MEDIBAY;
    saved_duty = -1;
}

void Commander::set_duty(int16_t code) {
    if (code != DUTY_ON_STATION) {
        Officer::set_duty(code);
        return;
    }
    duty = code;
    crew_go_to_location(this, LOCATION_BRIDGE);
}

// The zeroing follows Officer::update, so whatever that added is gone on return. It also runs for
// a vacant or dead commander, since the early return there ends only the inner call.
void Commander::update() {
    Officer::update();
    // The commander never tires or starves.
    fatigue = 0;
    hunger = 0;
}

void StationOfficer::set_duty(int16_t code) {
    if (code != DUTY_ON_STATION) {
        Officer::set_duty(code);
        return;
    }
    duty = code;
    crew_go_to_location(this, station_);
}

// The location passed by each constructor becomes the station that StationOfficer::set_duty sends
// the officer to for DUTY_ON_STATION.
ChiefEngineer::ChiefEngineer() : StationOfficer(LOCATION_ENGINEERING, "ARDEN KOLVAR") {}
FlightOfficer::FlightOfficer() : StationOfficer(LOCATION_BRIDGE, "NELL TARASOV") {}
CommsOfficer::CommsOfficer() : StationOfficer(LOCATION_BRIDGE, "PIET ANWERU") {}
NavigationsOfficer::NavigationsOfficer() : StationOfficer(LOCATION_BRIDGE, "SELMA DRAYCE") {}
CombatOfficer::CombatOfficer() : StationOfficer(LOCATION_OPERATIONS, "BRON HALVEK") {}
MedicalOfficer::MedicalOfficer() : StationOfficer(LOCATION_MEDIBAY, "IMKE SORREL") {}
ResearchEngineer::ResearchEngineer() : StationOfficer(LOCATION_RESEARCH_LAB, "TAVI MONROSE") {}
TacticalOfficer::TacticalOfficer() : StationOfficer(LOCATION_BRIDGE, "CORIN BASSET") {}

// --- Pilots ---------------------------------------------------------------------

void Pilot::set_duty(int16_t code) {
    // Codes 302-305 lead to the four interceptors and 306-309 to the same four again: 307 gives
    // (307 - 302) % 4 = 1, the second one. This needs the four interceptor location ids to be
    // consecutive.
    duty = code;
    if (code == DUTY_ON_STATION)
        crew_go_to_location(this, LOCATION_FLIGHT_DECK);
    else if (code == DUTY_NONE)
        crew_go_to_location(this, LOCATION_PERSONNEL_QTRS_2);
    else if (code >= 302 && code <= 309)
        crew_go_to_location(this, LOCATION_INTERCEPTOR_1 + (code - 302) % 4);
    else
        Officer::set_duty(code);
}

bool Pilot::write(FILE* stream) const {
    const FormPart parts[] = {{&crew_pilot_form, static_cast<const PilotFields*>(this)},
                              {&crew_officer_form, static_cast<const OfficerFields*>(this)}};
    return write_form(stream, this, parts);
}

bool Pilot::read(FILE* stream) {
    const ReadPart parts[] = {{&crew_pilot_form, static_cast<PilotFields*>(this)},
                              {&crew_officer_form, static_cast<OfficerFields*>(this)}};
    return read_form(stream, this, parts);
}

int16_t Pilot::rest_location(int32_t i) const {
    return rest_entry(engineer_rest, i);
}

void Pilot::init(int16_t index) {
    // The random draws run skill_1, skill_2, then experience inside Officer::init. Reordering them
    // would give a different pilot from the same random sequence. Both skills start at 5 to 15.
    skill_1 = static_cast<uint8_t>(5 + draw(11));
    skill_2 = static_cast<uint8_t>(5 + draw(11));
    hire_skill_1 = skill_1;
    hire_skill_2 = skill_2;
    sorties = kills = 0;
    Officer::init(index);
}

void Pilot::restore() {
    // The hiring skills are left as they were, so a pilot cloned after a restore still falls back
    // to them.
    skill_1 = skill_2 = 100;
    Officer::restore();
}

void Pilot::end_cloning() {
    skill_1 = hire_skill_1;
    skill_2 = hire_skill_2;
    Officer::end_cloning();
}

// --- Engineers and medics -------------------------------------------------------

void SystemEngineer::set_duty(int16_t code) {
    static const int16_t deck_corridors[4] = {LOCATION_TURBO_SHAFT, LOCATION_DECK2_AFT_CORRIDOR,
                                              LOCATION_DECK3_AFT_CORRIDOR,
                                              LOCATION_SDECK_AFT_CORRIDOR};
    // Codes 0-295 are component numbers to repair, and 296-299 pick a corridor from the table, so
    // 298 gives entry 2, deck 3. Code 300 is only stored: it starts no trip and does not reach the
    // base class.
    duty = code;
    if (code == DUTY_ON_STATION)
        crew_go_to_location(this, LOCATION_ENGINEERING);
    else if (code == DUTY_NONE)
        crew_go_to_location(this, LOCATION_PERSONNEL_QTRS_2);
    else if (code >= 0 && code <= 295)
        crew_go_to_component(this, code);
    else if (code >= 296 && code <= 299)
        crew_go_to_location(this, deck_corridors[code - 296]);
    else if (code != 300)
        CrewMember::set_duty(code);
}

void SystemEngineer::update() {
    if (flags & CREW_VACANT) return;
    // Unlike the other classes' updates here, this one lets a dead engineer through while cloning
    // is under way.
    if ((flags & CREW_DEAD) && !(flags & CREW_CLONING)) return;
    Location* here = current_location;
    // Work starts only once the engineer has arrived, that is, when the current and destination
    // ids agree.
    if (here && duty >= 0 && duty < DUTY_ON_STATION && current_location_id == destination_id) {
        if (duty < 296) {
            // A nonzero result ends the job and sends the engineer back on station. On zero the
            // duty stays, so the next update tries the same component again.
            if (location_repair_component(here, duty)) set_duty(DUTY_ON_STATION);
        } else {
            // The flag is cleared here before the search, or the search could return this same
            // place. The duty is kept during the move, so arriving at the next radiated place runs
            // this branch again.
            location_clear_flags(here, LOC_RADIATION);
            if (Location* next = location_find_flags(here, LOC_RADIATION))
                crew_go_to_location(this, next->id);
        }
    }
    CrewMember::update();
}

int16_t SystemEngineer::rest_location(int32_t i) const {
    return rest_entry(engineer_rest, i);
}

bool SystemEngineer::accepts_location(Location* location) {
    // A working engineer may enter the destination without the base class's checks; for other
    // places those checks still decide.
    if (duty < DUTY_ON_STATION && location == destination) return true;
    return CrewMember::accepts_location(location);
}

void SystemEngineer::set_flags(uint16_t bits) {
    // Engineers ignore radiation, but only when it comes alone. The test is for equality, so a
    // call that combines this bit with others passes them all on.
    if (bits == CREW_RADIATED) return;
    CrewMember::set_flags(bits);
}

void FlightEngineer::set_duty(int16_t code) {
    // Codes 314-317 map one to one onto the interceptors, so 316 gives the third. The eight codes
    // 318-325 share the shuttle bay, and only the stored duty tells them apart.
    duty = code;
    if (code == DUTY_ON_STATION)
        crew_go_to_location(this, LOCATION_FLIGHT_DECK);
    else if (code == DUTY_NONE)
        crew_go_to_location(this, LOCATION_PERSONNEL_QTRS_2);
    else if (code >= 314 && code <= 317)
        crew_go_to_location(this, LOCATION_INTERCEPTOR_1 + (code - 314));
    else if (code >= 318 && code <= 325)
        crew_go_to_location(this, LOCATION_SHUTTLE_LAUNCH_BAY);
    else
        CrewMember::set_duty(code);
}

void FlightEngineer::update() {
    if (vacant_or_dead(this)) return;
    CrewMember::update();
}

int16_t FlightEngineer::rest_location(int32_t i) const {
    return rest_entry(engineer_rest, i);
}

void Medic::set_duty(int16_t code) {
    duty = code;
    if (code == DUTY_ON_STATION)
        crew_go_to_location(this, LOCATION_MEDIBAY);
    else if (code == DUTY_NONE)
        crew_go_to_location(this, LOCATION_PERSONNEL_QTRS_1);
    else
        CrewMember::set_duty(code);
}

void Medic::update() {
    if (vacant_or_dead(this)) return;
    CrewMember::update();
}

int16_t Medic::rest_location(int32_t i) const {
    return rest_entry(engineer_rest, i);
}

// --- Marines --------------------------------------------------------------------

void Marine::set_duty(int16_t code) {
    duty = code;
    if (code == DUTY_ON_STATION || code == DUTY_READY_TO_DEPLOY) {
        crew_go_to_location(this, LOCATION_OPERATIONS);
    } else if (code == DUTY_PREP_FOR_COMBAT) {
        crew_go_to_location(this, LOCATION_TROOP_DEPLOYMENT_BAY);
        // A countdown of -1 means ordered but not started, because the marine still has to reach
        // the equipment. Repeating the order leaves a running countdown alone.
        if (countdown == 0) countdown = -1;
    } else {
        CrewMember::set_duty(code);
    }
}

void Marine::update() {
    Location* here = current_location;
    if (here) {
        if (duty == DUTY_PREP_FOR_COMBAT) {
            if (location_has_equipment(here)) {
                // The start and the first decrement fall in the same update, so 15 becomes 14 at
                // once and the marine is ready on the fifteenth update. Away from the equipment
                // the countdown stands still.
                if (countdown == -1) countdown = 15;
                if (countdown > 0) --countdown;
                if (countdown == 0) {
                    location_action(here, 1);
                    flags |= CREW_READY;
                    supplies = 1;
                    gear_1 = gear_2 = gear_3 = 100;
                    charges = 10;
                    // Leaving the preparation duty also stops this branch from running again at a
                    // countdown of 0, which would issue the kit a second time.
                    set_duty(DUTY_READY_TO_DEPLOY);
                }
            }
        } else if (duty == 331 || duty == DUTY_MEDIBAY || duty == DUTY_NONE) {
            // These duties cancel preparation. A marine who already has the kit must first hand it
            // in at the deployment bay, so each update redirects the trip there until the marine
            // arrives.
            countdown = 0;
            if (flags & CREW_READY) {
                if (current_location_id == LOCATION_TROOP_DEPLOYMENT_BAY) {
                    location_action(here, 2);
                    flags &= static_cast<uint16_t>(~CREW_READY);
                    supplies = gear_1 = gear_2 = gear_3 = charges = 0;
                    // Issuing the same duty again restores the trip that the detour to the bay
                    // replaced. CREW_READY is cleared first, so the next update does not send the
                    // marine back.
                    set_duty(duty);
                } else {
                    crew_go_to_location(this, LOCATION_TROOP_DEPLOYMENT_BAY);
                }
            }
        } else if (duty == DUTY_PLANET) {
            // One supply takes 1440 off hunger, so 1500 with one supply left becomes 60 with none.
            // At most one is used per update, and without supplies hunger is no longer reduced
            // here.
            if (hunger >= 1440 && supplies > 0) {
                hunger = static_cast<uint16_t>(hunger - 1440);
                --supplies;
            }
        }
    }
    CrewMember::update();
}

bool Marine::write(FILE* stream) const {
    const FormPart parts[] = {{&crew_marine_form, static_cast<const MarineFields*>(this)}};
    return write_form(stream, this, parts);
}

bool Marine::read(FILE* stream) {
    const ReadPart parts[] = {{&crew_marine_form, static_cast<MarineFields*>(this)}};
    return read_form(stream, this, parts);
}

int32_t Marine::signal(int16_t code) {
    if (code == 1) return countdown;
    // Each signal takes up to 4 off a running countdown, for example 14, 10, 6, 2, 0; the next
    // update at the equipment then finishes the job. A countdown of -1 has not started and stays
    // as it is.
    if (code == 7 && current_location && location_has_equipment(current_location)) {
        if (countdown > 3)
            countdown = static_cast<int8_t>(countdown - 4);
        else if (countdown > 0)
            countdown = 0;
        return 0;
    }
    return CrewMember::signal(code);
}

void Marine::injure(int32_t amount) {
    // One draw in seven picks what the hit damages besides the marine: usually one item loses the
    // full amount, while supplies are lost only one time in 25 and a charge one time in three.
    switch (draw(7)) {
        case 0:
            if (draw(25) == 0) supplies = 0;
            break;
        case 1:
            gear_1 = worn(gear_1, amount);
            break;
        case 2:
            gear_2 = worn(gear_2, amount);
            break;
        case 3:
            equipment_1 = worn(equipment_1, amount);
            break;
        case 4:
            equipment_2 = worn(equipment_2, amount);
            break;
        case 5:
            gear_3 = worn(gear_3, amount);
            break;
        default:
            // Testing charges first keeps the count from dropping below 0 and also spends no
            // random number when there are none left.
            if (charges > 0 && draw(3) == 0) --charges;
            break;
    }
    // The marine takes the full amount whatever happened to the kit, which absorbs nothing.
    CrewMember::injure(amount);
}

void Marine::init(int16_t index) {
    countdown = 0;
    crew_init_fields(this, index);
}

// Only the off-duty code differs between the troops, as each has its own quarters; the rest is
// shared in Marine.
void MarineTroop1::set_duty(int16_t code) {
    if (code != DUTY_NONE) {
        Marine::set_duty(code);
        return;
    }
    duty = code;
    crew_go_to_location(this, LOCATION_TROOP_QTRS_1);
}

int16_t MarineTroop1::rest_location(int32_t i) const {
    return rest_entry(troop1_rest, i);
}

void MarineTroop2::set_duty(int16_t code) {
    if (code != DUTY_NONE) {
        Marine::set_duty(code);
        return;
    }
    duty = code;
    crew_go_to_location(this, LOCATION_TROOP_QTRS_2);
}

int16_t MarineTroop2::rest_location(int32_t i) const {
    return rest_entry(troop2_rest, i);
}

// --- Guests, prisoners, intruders -----------------------------------------------

void Guest::set_duty(int16_t code) {
    duty = code;
    if (code == DUTY_ON_STATION || code == DUTY_NONE)
        crew_go_to_location(this, LOCATION_PERSONNEL_QTRS_1);
    else
        CrewMember::set_duty(code);
}

bool Guest::write(FILE* stream) const {
    const FormPart parts[] = {{&crew_guest_form, static_cast<const GuestFields*>(this)}};
    return write_form(stream, this, parts);
}

bool Guest::read(FILE* stream) {
    const ReadPart parts[] = {{&crew_guest_form, static_cast<GuestFields*>(this)}};
    return read_form(stream, this, parts);
}

int16_t Guest::rest_location(int32_t i) const {
    return rest_entry(guest_rest, i);
}

void Guest::init(int16_t index, const char* name) {
    player_set_text(guest_name, name);
    crew_init_fields(this, index);
    // Not draw(): the divisor is half as large, so the bonus reaches 45 and the range is 35 to 80.
    // A game_rand of 16384 adds 23 and gives 58.
    experience = static_cast<uint8_t>(35 + (game_rand() * 23) / 16384);
}

void Guest::make_vacant() {
    player_set_text(guest_name, "- - -");
    crew_clear_fields(this);
}

void Prisoner::set_duty(int16_t code) {
    duty = code;
    if (code == DUTY_ON_STATION)
        crew_go_to_location(this, LOCATION_DETENTION_HOLD);
    else
        CrewMember::set_duty(code);
}

void Prisoner::update() {
    if (vacant_or_dead(this)) return;
    CrewMember::update();
}

int16_t Prisoner::rest_location(int32_t i) const {
    return rest_entry(prisoner_rest, i);
}

void Intruder::update() {
    if (vacant_or_dead(this)) return;
    CrewMember::update();
}

int16_t Intruder::rest_location(int32_t) const {
    // The end marker comes at once for any index, so a search for a resting place finds none.
    return -1;
}

// --- The roster's classes -------------------------------------------------------

CrewMember* crew_create_for_place(int32_t place) {
    // The caller gets an object with its roster index set; init is not called here. Places with a
    // class of their own are settled in the switch, and the rest fall to the ranges below.
    switch (place) {
        case PLACE_COMMANDER:
            return made(new (std::nothrow) Commander, place);
        case PLACE_CHIEF_ENGINEER:
            return made(new (std::nothrow) ChiefEngineer, place);
        case PLACE_FLIGHT_OFFICER:
            return made(new (std::nothrow) FlightOfficer, place);
        case PLACE_COMMS_OFFICER:
            return made(new (std::nothrow) CommsOfficer, place);
        case PLACE_NAVIGATIONS_OFFICER:
            return made(new (std::nothrow) NavigationsOfficer, place);
        case PLACE_COMBAT_OFFICER:
            return made(new (std::nothrow) CombatOfficer, place);
        case PLACE_MEDICAL_OFFICER:
            return made(new (std::nothrow) MedicalOfficer, place);
        case PLACE_RESEARCH_ENGINEER:
            return made(new (std::nothrow) ResearchEngineer, place);
        case PLACE_TACTICAL_OFFICER:
            return made(new (std::nothrow) TacticalOfficer, place);
        case 9:
            return made(new (std::nothrow) PilotScorpion, place);
        case 10:
            return made(new (std::nothrow) PilotNightwing, place);
        case 11:
            return made(new (std::nothrow) PilotHellraiser, place);
        case 12:
            return made(new (std::nothrow) PilotRoamer, place);
        case 13:
            return made(new (std::nothrow) PilotLace, place);
        case 14:
            return made(new (std::nothrow) PilotRogue, place);
        case 15:
            return made(new (std::nothrow) PilotShadow, place);
        case 16:
            return made(new (std::nothrow) PilotStarfire, place);
        default:
            break;
    }
    // The limits must stay in ascending order, since each test relies on the earlier ones having
    // failed: 96 is still first troop, 97 fails that test and becomes second troop. There is no
    // upper check, so any place from PLACE_FIRST_INTRUDER on yields an Intruder.
    if (place < PLACE_FIRST_FLIGHT_ENGINEER) return made(new (std::nothrow) SystemEngineer, place);
    if (place < PLACE_FIRST_MEDIC) return made(new (std::nothrow) FlightEngineer, place);
    if (place < PLACE_FIRST_MARINE) return made(new (std::nothrow) Medic, place);
    if (place < 97) return made(new (std::nothrow) MarineTroop1, place);
    if (place < PLACE_FIRST_GUEST) return made(new (std::nothrow) MarineTroop2, place);
    if (place < PLACE_FIRST_PRISONER) return made(new (std::nothrow) Guest, place);
    if (place < PLACE_FIRST_INTRUDER) return made(new (std::nothrow) Prisoner, place);
    return made(new (std::nothrow) Intruder, place);
}
