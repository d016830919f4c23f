/*
 * Models the places of a ship as nodes joined by neighbour lists, and answers what a place offers
 * now, where something is and which way to walk to it. The flag queries start from a location's
 * own flags and correct them with live values read through pointers to life support and stock, so
 * nothing has to be updated when those change. The searches go depth first and share one record of
 * visited places per call. Actions on a whole room run over its person list, through a copy where
 * a person may leave meanwhile. The last functions write and read a location's plain values; its
 * lists and pointers are not part of that record and must be tied again by the caller.
 */
#include "player/location.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/fatal.h"
#include "core/random.h"
#include "platform/byte_order.h"
#include "player/component.h"
#include "player/crew_member.h"

namespace {

// Gives each location its own malloc copy, which is why the destructor, init and location_read
// release it with std::free. A null name becomes an empty string.
char* copy_name(const char* name) {
    if (!name) name = "";
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) alloc_failed("pl_locat", __LINE__);
    std::memcpy(copy, name, length + 1);
    return copy;
}

// The locations a search has already walked through. On the tree of a
// well-formed ship every location is reached by one path only, so skipping a
// visited one never changes a result; it only stops a cycle.
class Visited {
   public:
    // True on the first visit, which also records the location; false on a later one, so callers
    // turn back at once.
    bool enter(const Location* loc) {
        for (const Location* v : seen_)
            if (v == loc) return false;
        seen_.push_back(loc);
        return true;
    }

   private:
    std::vector<const Location*> seen_;
};

// The first match in list order wins. The location itself is not tested, nor is the one the search
// came from left out.
template <class Test>
Location* neighbour_matching(const Location* loc, Test test) {
    for (uint16_t i = 0; i < loc->neighbours.count(); ++i) {
        Location* n = loc->neighbours.nth(i);
        if (n && test(n)) return n;
    }
    return nullptr;
}

// Search from loc whose candidates are loc's neighbours (find, find_flags).
template <class Test>
Location* search_neighbours(Location* loc, int32_t from, Test test, Visited& visited) {
    // Tests all neighbours before descending into any, then follows each branch to its end. The
    // result is the first hit in list order, not necessarily the nearest. As the place just left
    // is still a candidate, a search can return its own starting location through a neighbour that
    // links back.
    if (!visited.enter(loc)) return nullptr;
    if (Location* hit = neighbour_matching(loc, test)) return hit;
    for (uint16_t i = 0; i < loc->neighbours.count(); ++i) {
        Location* n = loc->neighbours.nth(i);
        if (!n || n->id == from) continue;
        if (Location* hit = search_neighbours(n, loc->id, test, visited)) return hit;
    }
    return nullptr;
}

// Search whose candidate is the location itself (find_component, find_person).
template <class Test>
Location* search_self(Location* loc, int32_t from, Test test, Visited& visited) {
    // Testing the location before its neighbours means that something in the starting room is
    // found without a step.
    if (!visited.enter(loc)) return nullptr;
    if (test(loc)) return loc;
    for (uint16_t i = 0; i < loc->neighbours.count(); ++i) {
        Location* n = loc->neighbours.nth(i);
        if (!n || n->id == from) continue;
        if (Location* hit = search_self(n, loc->id, test, visited)) return hit;
    }
    return nullptr;
}

// fn must not take entries off this list: if entry 0 goes, the old entry 1 moves to position 0 and
// the loop, now at 1, passes it by. Callers whose fn could do that collect the persons first.
template <class T, class Fn>
void for_each_in(List<T>& list, Fn fn) {
    // By position: the functions called may walk other lists' cursors.
    for (uint16_t i = 0; i < list.count(); ++i)
        if (T* e = list.nth(i)) fn(e);
}

// Empties this room, then spreads to every neighbour except the one with id from. A from of -1
// confines the deaths to this room.
void kill_beyond(Location* loc, int32_t from, Visited& visited) {
    if (!visited.enter(loc)) return;
    // Takes the front person each time because the list shrinks with each death. The check after
    // crew_kill removes a person still at the front, without which the loop would not end.
    while (loc->persons.count() > 0) {
        CrewMember* m = loc->persons.nth(0);
        crew_kill(m);  // leaves the person list
        if (loc->persons.nth(0) == m) loc->persons.remove(m);
    }
    if (from == -1) return;
    for (uint16_t i = 0; i < loc->neighbours.count(); ++i) {
        Location* n = loc->neighbours.nth(i);
        if (n && n->id != from) kill_beyond(n, loc->id, visited);
    }
}

// Writes the low byte first whatever the machine's own order, matching get16.
bool put16(FILE* s, int16_t v) {
    uint8_t b[2];
    put_le_s16(b, v);
    return std::fwrite(b, 1, 2, s) == 2;
}

bool get16(FILE* s, int16_t* v) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, s) != 2) return false;
    *v = le_s16(b);
    return true;
}

}  // namespace

Location::Location() = default;

Location::Location(int16_t id_, int16_t capacity_, int16_t flags_, const char* name_,
                   int16_t system, int16_t* condition, ComponentStatus* life) {
    init(id_, capacity_, flags_, name_, system, condition, life);
}

Location::~Location() {
    std::free(name);
}

// Sets the base values only; the stock and room pointers of a derived location stay as they are.
// The condition word and life support are kept as pointers and read at each query, so they must
// outlive the location. name_ must not be the location's own name, which is freed before the copy
// is made.
void Location::init(int16_t id_, int16_t capacity_, int16_t flags_, const char* name_,
                    int16_t system, int16_t* condition, ComponentStatus* life) {
    id = id_;
    capacity = capacity_;
    flags = flags_;
    room_system = system;
    condition_word = condition;
    life_support = life;
    neighbours.clear();
    components.clear();
    persons.clear();
    std::free(name);
    name = copy_name(name_);
}

int16_t Location::current_flags() const {
    // Air comes from the life support alone, whatever the own flags say.
    int16_t f = static_cast<int16_t>(flags & ~LOC_AIR);
    // A place without life support of its own has air at all times; otherwise air lasts as long as
    // the output is above zero.
    if (!life_support || component_output(life_support) > 0) f |= LOC_AIR;
    return f;
}

SupplyLocation::SupplyLocation(int16_t id_, int16_t capacity_, int16_t flags_, const char* name_,
                               int16_t system, int16_t* condition, ComponentStatus* life,
                               int16_t* stock_, int16_t* room_)
    : Location(id_, capacity_, flags_, name_, system, condition, life),
      stock(stock_),
      room(room_) {}

int16_t SupplyLocation::current_flags() const {
    int16_t f = Location::current_flags();
    if (stock && *stock != 0) f |= LOC_FOOD;
    return f;
}

// Moves one unit from stock to room, so their sum is kept: 5 and 0 become 4 and 1. At a stock of 1
// nothing happens, so eating never takes the food flag away. Other codes are ignored.
void SupplyLocation::action(int16_t code) {
    // The last unit is never eaten.
    if (code == 1 && stock && room && *stock > 1) {
        --*stock;
        ++*room;
    }
}

DeployBayLocation::DeployBayLocation(int16_t id_, int16_t capacity_, int16_t flags_,
                                     const char* name_, int16_t system, int16_t* condition,
                                     ComponentStatus* life, int16_t* stock_, int16_t* room_)
    : Location(id_, capacity_, flags_, name_, system, condition, life),
      stock(stock_),
      room(room_) {}

int16_t DeployBayLocation::current_flags() const {
    // Equipment comes from the stock alone, whatever the own flags say: the
    // bay's own flags carry the bit, and an empty store must not offer any.
    int16_t f = static_cast<int16_t>(Location::current_flags() & ~LOC_EQUIPMENT);
    if (stock && *stock != 0) f |= LOC_EQUIPMENT;
    return f;
}

void DeployBayLocation::action(int16_t code) {
    // One unit of stock counts as two of room. Using one turns stock 4, room 1 into 3 and 3;
    // putting it back restores 4 and 1. The return needs a room of at least 3, so that at least 1
    // remains.
    if (!stock || !room) return;
    if (code == 1 && *stock != 0) {
        --*stock;
        *room = static_cast<int16_t>(*room + 2);
    } else if (code == 2 && *room >= 3) {
        ++*stock;
        *room = static_cast<int16_t>(*room - 2);
    }
}

namespace {
// The constructors below use the nothrow new, so a failed allocation arrives here as null and is
// reported in one place.
Location* made(Location* loc) {
    if (!loc) alloc_failed("pl_locat", __LINE__);
    return loc;
}
}  // namespace

Location* location_construct() {
    return made(new (std::nothrow) Location());
}

Location* location_construct_with(int16_t id, int16_t capacity, int16_t flags, const char* name,
                                  int16_t system, int16_t* condition, ComponentStatus* life) {
    return made(new (std::nothrow) Location(id, capacity, flags, name, system, condition, life));
}

Location* supply_location_construct(int16_t id, int16_t capacity, int16_t flags, const char* name,
                                    int16_t system, int16_t* condition, ComponentStatus* life,
                                    int16_t* stock, int16_t* room) {
    return made(new (std::nothrow) SupplyLocation(id, capacity, flags, name, system, condition,
                                                  life, stock, room));
}

Location* deploy_bay_location_construct(int16_t id, int16_t capacity, int16_t flags,
                                        const char* name, int16_t system, int16_t* condition,
                                        ComponentStatus* life, int16_t* stock, int16_t* room) {
    return made(new (std::nothrow) DeployBayLocation(id, capacity, flags, name, system, condition,
                                                     life, stock, room));
}

// Adds b to a's list only; a two-way passage takes a second call with the arguments swapped.
void location_link(Location* a, Location* b) {
    a->neighbours.append(b);
}
void location_unlink(Location* a, Location* b) {
    a->neighbours.remove(b);
}

// Both sides are told, the list here and the component, and detaching undoes both. The condition,
// repair and search functions look only at the list.
void location_attach_component(Location* loc, ComponentStatus* comp) {
    loc->components.append(comp);
    component_set_location(comp, loc);
}

void location_detach_component(Location* loc, ComponentStatus* comp) {
    loc->components.remove(comp);
    component_clear_location(comp);
}

void location_add_person(Location* loc, CrewMember* member) {
    loc->persons.append(member);
    crew_set_location(member, loc);
}

void location_remove_person(Location* loc, CrewMember* member) {
    loc->persons.remove(member);
    crew_clear_location(member);
}

int16_t location_flags(const Location* loc) {
    return loc->current_flags();
}
void location_action(Location* loc, int16_t code) {
    loc->action(code);
}

int16_t location_ship_condition(const Location* loc) {
    return loc->condition_word ? *loc->condition_word : 0;
}

// 100 for a place that depends on no system, else the integrity of the component in that slot, or
// -1 when it is not installed here.
int32_t location_condition(const Location* loc) {
    if (loc->room_system == -1) return 100;
    for (uint16_t i = 0; i < loc->components.count(); ++i) {
        const ComponentStatus* c = loc->components.nth(i);
        if (c && c->slot == loc->room_system) return c->integrity;
    }
    return -1;
}

Location* location_best_neighbour(const Location* loc) {
    Location* best = nullptr;
    // Starting from the location's own condition means that only a better place qualifies. With 40
    // here and neighbours at 60, 75 and 75, the first 75 is returned; with 80 here the result is
    // null.
    int32_t best_condition = location_condition(loc);
    for (uint16_t i = 0; i < loc->neighbours.count(); ++i) {
        Location* n = loc->neighbours.nth(i);
        if (!n) continue;
        const int32_t c = location_condition(n);
        if (c > best_condition) {
            best = n;
            best_condition = c;
        }
    }
    return best;
}

// Returns the neighbour to step to, not the target. In a chain 1-2-3-4, going from 1 to 4 finds no
// direct link, searches beyond 2, meets 4 next to 3 and returns 2. The direct check ignores from,
// so a target next door is always reachable.
Location* location_next_hop_from(Location* loc, int32_t target_id, int32_t from) {
    auto has_id = [target_id](const Location* n) { return n->id == target_id; };
    if (Location* direct = neighbour_matching(loc, has_id)) return direct;
    Visited visited;
    // Marks the start so that no branch walks back through it. The branches share the record, so a
    // place searched in vain from one is not searched again from another.
    visited.enter(loc);
    for (uint16_t i = 0; i < loc->neighbours.count(); ++i) {
        Location* n = loc->neighbours.nth(i);
        if (!n || n->id == from) continue;
        if (search_neighbours(n, loc->id, has_id, visited)) return n;
    }
    return nullptr;
}

Location* location_find_from(Location* loc, int32_t id, int32_t from) {
    Visited visited;
    return search_neighbours(
        loc, from, [id](const Location* n) { return n->id == id; }, visited);
}

// All bits of the mask must be present at the moment of the search: for 0x14, a place with 0x10
// fails and one with 0x34 matches. The starting location's neighbours are tried first, not the
// location itself.
Location* location_find_flags_from(Location* loc, int32_t mask, int32_t from) {
    Visited visited;
    return search_neighbours(
        loc, from, [mask](const Location* n) { return (location_flags(n) & mask) == mask; },
        visited);
}

// The room of loc counts as well, so the result is loc itself when the component is installed
// there.
Location* location_find_component_from(Location* loc, int32_t slot, int32_t from) {
    Visited visited;
    return search_self(
        loc, from,
        [slot](const Location* l) {
            for (uint16_t i = 0; i < l->components.count(); ++i) {
                const ComponentStatus* c = l->components.nth(i);
                if (c && c->slot == slot) return true;
            }
            return false;
        },
        visited);
}

Location* location_find_person_from(Location* loc, int32_t index, int32_t from) {
    Visited visited;
    return search_self(
        loc, from,
        [index](const Location* l) {
            for (uint16_t i = 0; i < l->persons.count(); ++i) {
                const CrewMember* m = l->persons.nth(i);
                if (m && m->roster_index == index) return true;
            }
            return false;
        },
        visited);
}

Location* location_next_hop(Location* loc, int32_t target_id) {
    return location_next_hop_from(loc, target_id, loc->id);
}
Location* location_find(Location* loc, int32_t id) {
    return location_find_from(loc, id, loc->id);
}
Location* location_find_flags(Location* loc, int32_t mask) {
    return location_find_flags_from(loc, mask, loc->id);
}
Location* location_find_component(Location* loc, int32_t slot) {
    return location_find_component_from(loc, slot, loc->id);
}
Location* location_find_person(Location* loc, int32_t index) {
    return location_find_person_from(loc, index, loc->id);
}

void location_injure_all(Location* loc, int16_t amount) {
    // A person may walk out in answer to the signal, so work on a copy.
    std::vector<CrewMember*> present;
    for_each_in(loc->persons, [&](CrewMember* m) { present.push_back(m); });
    // The product is divided as an integer, so a draw of 10922 gives 32766 / 32768 = 0 and
    // injures, while 10923 gives 1 and spares. For draws spread evenly over 0 to 32767 that is
    // about one person in three.
    for (CrewMember* m : present)
        if ((game_rand() * 3) / 32768 == 0) m->injure(amount);
    // The signal goes out in a second pass, after all injuries are settled, and reaches the unhurt
    // as well; those now dead are passed over.
    for (CrewMember* m : present)
        if (!(m->flags & CREW_DEAD)) m->signal(6);
}

// With from equal to loc's own id no neighbour is spared and the deaths reach everything linked;
// with a neighbour's id, that side is left out.
void location_kill_all(Location* loc, int32_t from) {
    Visited visited;
    kill_beyond(loc, from, visited);
}

void location_set_duty_all(Location* loc, int16_t code) {
    // Copied first so that a person who leaves in answer to the new duty does not make the walk
    // skip the next one.
    std::vector<CrewMember*> present;
    for_each_in(loc->persons, [&](CrewMember* m) { present.push_back(m); });
    for (CrewMember* m : present) m->set_duty(code);
}

void location_clear_flags(Location* loc, int16_t bits) {
    loc->flags = static_cast<int16_t>(loc->flags & ~bits);
    // Clearing radiation alone also takes the mark off the persons present in this room.
    if (bits == LOC_RADIATION)
        for_each_in(loc->persons, [](CrewMember* m) { m->flags &= ~CREW_RADIATED; });
}

// Changes the own flags only. Setting LOC_AIR here has no effect on location_flags, which takes
// air from life support; the same holds for LOC_EQUIPMENT in a deployment bay.
void location_set_flags(Location* loc, int16_t bits) {
    loc->flags = static_cast<int16_t>(loc->flags | bits);
}

// Passes on the result of the repair tick for the first component in that slot, or 0 when this
// room has none.
int32_t location_repair_component(Location* loc, int32_t slot) {
    for (uint16_t i = 0; i < loc->components.count(); ++i) {
        ComponentStatus* c = loc->components.nth(i);
        if (c && c->slot == slot) return component_repair_tick(c);
    }
    return 0;
}

bool location_write(const Location* loc, FILE* stream) {
    const char* n = loc->name ? loc->name : "";
    // The terminating NUL is written too, as it is where location_read ends the name. A
    // three-letter name makes a record of 4 + 8 = 12 bytes.
    if (std::fwrite(n, 1, std::strlen(n) + 1, stream) != std::strlen(n) + 1) return false;
    return put16(stream, loc->id) && put16(stream, loc->capacity) && put16(stream, loc->flags) &&
           put16(stream, loc->room_system);
}

bool location_read(Location* loc, FILE* stream) {
    char text[63];
    size_t length = 0;
    for (;;) {
        const int c = std::fgetc(stream);
        if (c == EOF) return false;
        if (c == 0) break;
        // Characters past the 62nd are read but dropped, so that the four words after the name are
        // still read from the right position.
        if (length < sizeof text - 1) text[length++] = static_cast<char>(c);
    }
    text[length] = 0;
    int16_t id, capacity, flags, system;
    if (!get16(stream, &id) || !get16(stream, &capacity) || !get16(stream, &flags) ||
        !get16(stream, &system))
        return false;
    // The location changes only once the whole record has been read; a stream that ends early
    // leaves it as it was.
    std::free(loc->name);
    loc->name = copy_name(text);
    loc->id = id;
    loc->capacity = capacity;
    loc->flags = flags;
    loc->room_system = system;
    return true;
}

bool location_write_links(const Location* loc, FILE* stream) {
    for (uint16_t i = 0; i < loc->neighbours.count(); ++i) {
        const Location* n = loc->neighbours.nth(i);
        if (!n) continue;
        // Each link takes six bytes, and a two-way passage is written twice, once from each end. A
        // location without neighbours writes nothing and still succeeds.
        if (!put16(stream, 9998) || !put16(stream, loc->id) || !put16(stream, n->id)) return false;
    }
    return true;
}
