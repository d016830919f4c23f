// The commanded craft's sensor contacts: the objects of one region that its
// filter admits, each with where it stood at the build and its IFF colour.
#include "flight/contacts.h"

#include "core/fixed.h"
#include "flight/contact_list.h"
#include "flight/tacscope_region.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "pte/surface_node.h"
#include "world/alliance.h"
#include "world/object_names.h"
#include "world/placement.h"
#include "world/region.h"

// Fills and queries one flat list of the objects the commanded craft can sense in a region.
// contact_list_build empties it, offers the marked objects to contact_add and writes the resulting
// index into dynamic objects; contact_refresh_iff later uses that index to recolour one entry,
// while contact_index_of searches. The list is kept until the region changes or contact_count is
// set to -1. Nothing is added while contact_list is null.
int32_t contact_count = -1;
ContactEntry* contact_list = nullptr;
Region* contact_region = nullptr;

namespace {

constexpr int32_t FILTER_ALWAYS = 0x0400 | 0x0800 | 0x1000;  // ground, air, space
constexpr int32_t FILTER_FRIENDLY = 0x4000;
constexpr int32_t FILTER_HOSTILE = 0x2000;
// Leaves out the ground, air and space bits, so those alone never satisfy the class test in
// contact_add.
constexpr int32_t FILTER_CLASS_MASK = 0x63F9;
constexpr int32_t KIND_NAVIGATION_BIT = 0x100;
constexpr int32_t ITEM_CLOAK_DETECTOR = 333;
constexpr uint8_t NID_PROBES_PAGE = 2;
constexpr int32_t CAPITAL_SHIP_FIRST_MOUNT = 1, CAPITAL_SHIP_LAST_MOUNT = 8;

// A kind that is identified at sight loses its navigation bit for the tests.
int32_t tested_kind(int32_t kind) {
    return (kind & KIND_IDENTIFIED_AT_SIGHT) ? (kind & ~KIND_NAVIGATION_BIT) : kind;
}

bool held_by_capital_ship_mount(const WorldObject* object) {
    const CraftRecord* c = commanded_craft;
    if (c != &craft_table[CRAFT_CAPITAL_SHIP] || !c->pods) return false;
    const int count = craft_pod_count(c);
    // Slot 0 and slots above 8 are not looked at; the count guards a shorter pod array.
    for (int k = CAPITAL_SHIP_FIRST_MOUNT; k <= CAPITAL_SHIP_LAST_MOUNT && k < count; ++k)
        if (c->pods[k].object == object) return true;
    return false;
}

// Tries three sources in turn: the static instance, the surface node, and last the translation
// column of the object's own matrix, put through the frame and shifted by its origin.
Vec3 contact_position(const WorldObject* object, const Matrix34& frame) {
    if (const StaticInstance* s = object_static_instance(object)) return s->position;
    if (!(object->flags & OBJ_DYNAMIC) && object->static_link)
        return static_cast<const SurfaceNode*>(object->static_link)->position;
    Vec3 turned;
    mat_mul_vec(turned, object->orientation.m[0][3], object->orientation.m[1][3],
                object->orientation.m[2][3], frame);
    return vec3_plus(Vec3{frame.m[0][3], frame.m[1][3], frame.m[2][3]}, turned);
}

Matrix34 identity_frame() {
    Matrix34 m;
    matrix_identity(m);
    return m;
}

}  // namespace

int32_t contact_iff_colour(WorldObject* object, int32_t kind) {
    const WorldObject* c = commanded_craft;
    // Later tests override earlier ones, so their order is the priority. A hostile, disabled
    // object with no other mark shows IFF_DISABLED, not IFF_ENEMY, at 99 percent identification;
    // at 98 percent the last test turns it to IFF_OTHER.
    int32_t colour = IFF_OTHER;
    if (c && alliance_is_friendly(object, c)) colour = IFF_FRIENDLY;
    if (c && (alliance_is_hostile(object, c) || alliance_is_hostile(c, object))) colour = IFF_ENEMY;
    if (kind & KIND_IDENTIFIED_AT_SIGHT) colour = IFF_THREAT;
    if (object->disabled) colour = IFF_DISABLED;
    if (const DynObject* d = as_dynamic(object); d && d->script_flag581) colour = IFF_SOS;
    if (held_by_capital_ship_mount(object)) colour = IFF_FATAL;
    if (commanded_craft && commanded_craft->tractor_target == object) colour = IFF_TRACTOR;
    if (object_identification_percent(object) < 99) colour = IFF_OTHER;
    return colour;
}

int32_t contact_add(WorldObject* object, ModelGroup* group, const Matrix34& frame) {
    if (!contact_list || contact_count < 0 || contact_count >= CONTACT_CAPACITY || !object)
        return -1;
    CraftRecord* c = commanded_craft;
    if (!c) return -1;
    int32_t kind = object_kind_code(object);
    if (kind == 0) return -1;
    kind = tested_kind(kind);
    if (!(kind & FILTER_ALWAYS)) return -1;
    const int32_t filter = c->target_filter | FILTER_ALWAYS;
    if (alliance_is_friendly(c, object) && !(filter & FILTER_FRIENDLY)) return -1;
    if ((alliance_is_hostile(c, object) || alliance_is_hostile(object, c)) &&
        !(filter & FILTER_HOSTILE))
        return -1;
    // The kind must share a class bit with the filter: kind 0x0808 with filter 0x0008 leaves
    // 0x0008 and passes.
    if (!(filter & FILTER_CLASS_MASK & kind)) return -1;
    // The craft lists itself only while the scope shows a region.
    if (object == c && !scope_region) return -1;
    // Read as a signed byte: 29 passes, 30 does not.
    if (static_cast<int8_t>(object->destruction) >= 30) return -1;
    if (const DynObject* d = as_dynamic(object); d && d->cloak_level == CLOAK_FULL) {
        // A fully cloaked object is listed only for the capital ship, and only with the detector
        // in stock.
        const bool detector = gamer && player_stock(gamer, ITEM_CLOAK_DETECTOR) != 0;
        if (!detector || c != &craft_table[CRAFT_CAPITAL_SHIP]) return -1;
    }
    ContactEntry& e = contact_list[contact_count];
    e.object = object;
    e.group = group;
    e.position = contact_position(object, frame);
    e.iff_colour = static_cast<int16_t>(contact_iff_colour(object, kind));
    return contact_count++;
}

int32_t contact_list_build(Region* region) {
    if (scope_region) region = scope_region;
    if (!region) return 0;
    if (region == contact_region && contact_count != -1) return 0;
    if (region != contact_region && commanded_craft && commanded_craft->selected &&
        commanded_craft->selected->region != region)
        commanded_craft->selected = nullptr;
    // Indices from the previous list must be cleared in every active region, since the refill
    // below visits only the new region's objects.
    for (Region* r = active_regions; r; r = r->next_active)
        for (WorldObject* o = region_first_object(r); o; o = region_next_object(r))
            if (DynObject* d = as_dynamic(o)) d->contact_index = -1;
    // Set before the loop because contact_add refuses while the count is -1.
    contact_region = region;
    contact_count = 0;
    const Matrix34 frame = identity_frame();
    for (WorldObject* o = region_first_object(region); o; o = region_next_object(region)) {
        if (!object_has_instance_mark(o)) continue;
        // A full list ends the build early, without the surface contacts; region and count are
        // already set, so the next call for this region keeps the list.
        if (contact_count >= CONTACT_CAPACITY) return 0;
        const int32_t index = contact_add(o, region->group, frame);
        if (DynObject* d = as_dynamic(o)) d->contact_index = static_cast<int16_t>(index);
    }
    if (region->surface) contacts_collect(region->group, frame);
    return 1;
}

void contact_refresh_iff(WorldObject* object) {
    const DynObject* d = as_dynamic(object);
    if (!d || !contact_list || d->contact_index < 0 || d->contact_index >= contact_count) return;
    ContactEntry& e = contact_list[d->contact_index];
    // The stored index may point at an entry that now belongs to another object, which must not be
    // recoloured.
    if (e.object != object) return;
    e.iff_colour = static_cast<int16_t>(contact_iff_colour(object, tested_kind(object_kind_code(object))));
}

int32_t contact_index_of(const WorldObject* object) {
    if (!object || !contact_list) return -1;
    for (int32_t i = 0; i < contact_count; ++i)
        if (contact_list[i].object == object) return i;
    return -1;
}

Region* sensor_region() {
    CraftRecord* c = commanded_craft;
    if (!c) return nullptr;
    if (c == &craft_table[CRAFT_CAPITAL_SHIP] && c->nid_page == NID_PROBES_PAGE) {
        // The item wraps round in the craft record itself: -1 becomes the last slot, and a number
        // past the end becomes 0. An empty slot falls back to the craft's own region.
        if (c->nid_item < 0) c->nid_item = PROBE_SLOT_COUNT - 1;
        if (c->nid_item >= PROBE_SLOT_COUNT) c->nid_item = 0;
        // A launched probe's slot holds its object whatever scan it runs.
        if (const WorldObject* probe = c->probes[c->nid_item].probe)
            return probe->region ? probe->region : c->region;
    }
    return c->region;
}
