// Forgetting an object: every place that may name it, for a full forget, a
// move between regions (full 0) and the lighter forget of a cloaked object.
#include "world/forget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed.h"
#include "flight/bridge_menus.h"
#include "flight/contacts.h"
#include "flight/tacscope_region.h"
#include "flight/weapon_lock.h"
#include "player/craft_table.h"
#include "pte/pte_game.h"
#include "pte/surface_node.h"
#include "scene/view.h"
#include "scene/visible_nodes.h"
#include "sound/sound.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/motion.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/script_hooks.h"
#include "world/weapons.h"

namespace {

// FULL and MOVING are object_forget with its second argument 1 and 0; AS_TARGET is the separate
// object_forget_as_target.
enum Mode { FULL, MOVING, AS_TARGET };

// Provides one object to be forgotten and the holders that may name it: a second object, a shot
// and a surface node in an active region. The globals and the craft table hold further references,
// which the tests plant themselves. The region's lists are linked by hand, so its counters are not
// kept up.
class Forget : public ::testing::Test {
   protected:
    void SetUp() override {
        craft_table_setup();
        // Turrets are counted on the type and fighters on the object. Both counts must match the
        // two-element arrays made below, or a walk over the slots would leave them.
        type.turret_count = 2;
        region.group = nullptr;
        // Holders are searched for through the active regions; with this list empty, `other` and
        // the shot would keep their pointers.
        active_regions = &region;
        gone = make(&region);
        other = make(&region);
        other->fighter_count = 2;
        other->fighters = new FighterSlot[2]();
        other->turrets = new TurretSlot[2]();
        // `gone` has its region set but is not linked into the list. Forgetting clears what points
        // at an object and does not need to find the object itself there.
        region.objects = other;
        shot = projectile_alloc();
        shot->flags = OBJ_PROJECTILE;
        shot->region = &region;
        region.projectiles = shot;
        node = SurfaceNode{};
        region.surface_nodes = &node;
    }
    // The lists are cut before the objects are deleted, so no list head points at freed memory.
    // Everything after that is global state which would otherwise carry a freed address into the
    // next test.
    void TearDown() override {
        region.objects = nullptr;
        region.projectiles = nullptr;
        region.surface_nodes = nullptr;
        active_regions = nullptr;
        dynamic_delete(gone);
        dynamic_delete(other);
        projectile_delete(shot);
        event_free_all(&event_queue);
        surface_objects = nullptr;
        visible_nodes.clear();
        for (CraftRecord& c : craft_table) {
            c.selected = nullptr;
            for (ProbeSlot& p : c.probes) probe_slot_clear(&p);
            for (WorldObject*& d : c.drones) d = nullptr;
        }
        craft_table_free_pods();
        view_object = nullptr;
        camera_external = 0;
        scope_object = nullptr;
        weapon_lock_object = nullptr;
        player_missile = nullptr;
        detect_owner = nullptr;
        for (WorldObject*& m : menu_object_list) m = nullptr;
        for (SoundChannel& ch : sound_channels) ch.source = nullptr;
        // -1 marks the contact list as out of date, the same value a forget leaves behind.
        contact_count = -1;
    }
    DynObject* make(Region* in) {
        DynObject* d = dynamic_alloc();
        d->flags = OBJ_DYNAMIC | 0xFFFF8000u;
        d->type = &type;
        d->region = in;
        d->destruction = DESTRUCTION_INTACT;
        d->craft_index = -1;
        return d;
    }
    ObjectType type{};
    Region region{};
    DynObject* gone = nullptr;
    DynObject* other = nullptr;
    Projectile* shot = nullptr;
    SurfaceNode node{};
};

// Runs three modes with the object intact and not intact, six rounds in all. A round plants the
// object in every listed place, forgets it once, and compares each place with the column for its
// mode, so a new field that can name an object needs a row here.
TEST_F(Forget, EveryPlaceThatNamesTheObject) {
    struct Place {
        const char* name;
        // The address of the pointer and not its value, so that one loop can plant, check and
        // clear places of different owners.
        WorldObject** slot;
        bool full, moving, as_target;  // cleared in each mode
    };
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    CraftRecord& ic = craft_table[1];
    for (Mode mode : {FULL, MOVING, AS_TARGET}) {
        for (bool intact : {false, true}) {
            SCOPED_TRACE(std::to_string(int(mode)) + (intact ? " intact" : " not intact"));
            // 40 serves as a value other than intact. The probe and drone rows depend on it: their
            // slots let go of a destroyed object but keep one that still exists.
            gone->destruction = intact ? DESTRUCTION_INTACT : 40;
            // The table is rebuilt in each round because two rows are computed from `intact`.
            // Slots away from index 0, such as nearest 7, turret 1 and fighter 1, catch a loop
            // that ends too early.
            const std::vector<Place> places = {
                {"sound channel", reinterpret_cast<WorldObject**>(&sound_channels[6].source), true,
                 true, false},
                {"menu entry", &menu_object_list[17], true, true, false},
                {"weapon lock", &weapon_lock_object, true, true, true},
                {"player missile", &player_missile, true, true, false},
                {"view object", &view_object, true, false, false},
                {"selected of a craft", &ic.selected, true, false, true},
                {"pod 0 of the ship", &ship.pods[0].object, true, true, true},
                {"pod 5 of the ship", &ship.pods[5].object, true, true, true},
                {"pod of an interceptor", &ic.pods[0].object, true, true, true},
                {"probe", &ship.probes[2].probe, !intact, !intact, false},
                {"drone", &ship.drones[3], !intact, !intact, false},
                {"scope object", &scope_object, true, false, true},
                {"launcher of a shot", &shot->launcher, true, true, false},
                {"nearest 0", &other->nearest[0], true, true, true},
                {"nearest 7", &other->nearest[7], true, true, true},
                {"escorted", &other->escorted, true, true, false},
                {"target", &other->target, true, true, true},
                {"immune to", &other->immune_to, true, true, false},
                {"leader", &other->leader, true, true, false},
                {"launcher", &other->launcher, true, true, false},
                {"home", &other->home, true, true, false},
                {"orbit object", &other->orbit_object, true, true, false},
                {"tractor target", &other->tractor_target, true, true, false},
                {"tractor holder", &other->tractor_holder, true, true, false},
                {"gateway", &other->gateway, true, true, false},
                {"return target", &other->return_target, true, true, false},
                {"fighter launched", &other->fighters[1].launched, true, true, false},
                {"turret target", &other->turrets[1].target, true, true, false},
                {"detection owner", &detect_owner, true, true, false},
            };
            // Every place is filled before the call, so a pointer that is null afterwards was
            // cleared by it and was not empty from the start.
            for (const Place& p : places) *p.slot = gone;
            camera_external = 1;
            // A pod has more to reset than its pointer. The state goes from 9 to 0 in all three
            // modes, while the slot survives in pod 0 and is released in pod 5.
            ship.pods[0].state = 9;
            ship.pods[0].slot = 3;
            ship.pods[5].slot = 4;
            ship.probes[2].kind = 197;
            node.payload = gone;
            // Bit 0 goes with the payload and the other bit must survive: 0x11 becomes 0x10.
            node.flags = 0x11;
            // In the mesh's list behind another node, which stays.
            SurfaceNode kept{};
            node.mesh_next = &kept;
            surface_objects = &node;
            kept.mesh_next = nullptr;
            visible_nodes = {{gone, {}}, {other, {}}};
            // This is the one event in the queue, so a null queue afterwards means it was removed
            // with its object.
            event_add(EVENT_ONE_OFF, gone, 10, &event_queue, 0, 0);
            // Any value other than -1 would do: it makes the reset visible, and the reset happens
            // in all three modes.
            contact_count = 12;

            if (mode == AS_TARGET)
                object_forget_as_target(gone);
            else
                object_forget(gone, mode == FULL ? 1 : 0);

            for (const Place& p : places) {
                const bool cleared = mode == FULL     ? p.full
                                     : mode == MOVING ? p.moving
                                                      : p.as_target;
                // The slot is emptied after the comparison, so a pointer that was rightly kept
                // does not pass into the next round.
                EXPECT_EQ(*p.slot, cleared ? nullptr : gone) << p.name;
                *p.slot = nullptr;
            }
            // The lighter forget leaves the surface node, the visible nodes and the events alone,
            // so these checks share one flag.
            const bool forgot = mode != AS_TARGET;
            // Losing the shown object leaves the external camera (view_select 1).
            EXPECT_EQ(camera_external, mode == FULL ? 0 : 1);
            EXPECT_EQ(ship.pods[0].state, 0);
            EXPECT_EQ(ship.pods[0].slot, 3);  // the first pod keeps its slot
            EXPECT_EQ(ship.pods[5].slot, WEAPON_POD_NO_SLOT);
            EXPECT_EQ(contact_count, -1);
            // The kind follows the probe pointer. Forgetting an intact probe leaves 197, while a
            // destroyed one frees the slot for use again.
            EXPECT_EQ(ship.probes[2].kind, !intact && forgot ? PROBE_KIND_NONE : 197);
            EXPECT_EQ(node.payload, forgot ? nullptr : gone);
            EXPECT_EQ(node.flags, forgot ? 0x10 : 0x11);
            EXPECT_EQ(surface_objects, forgot ? &kept : &node);
            EXPECT_EQ(kept.mesh_next, nullptr);
            EXPECT_EQ(visible_nodes.size(), forgot ? 1u : 2u);
            EXPECT_EQ(event_queue == nullptr, forgot);
            // `kept` dies at the end of this round, so the global list must not go on naming it.
            surface_objects = nullptr;
            event_free_all(&event_queue);
            probe_slot_clear(&ship.probes[2]);
        }
    }
}

// A shot may outlive the craft that fired it, so the motion step has to cope with a null launcher.
// With the identity orientation and a speed of 10 it must move along positive x from the origin.
TEST_F(Forget, AShotFliesOnWithoutItsLauncher) {
    sintab_set(databuild::sintab_values().data());
    type.vmax = 10;
    shot->type = &type;
    shot->launcher = gone;
    matrix_identity(shot->orientation);
    object_forget(gone, 1);
    EXPECT_EQ(shot->launcher, nullptr);
    step_position = {0, 0, 0};
    projectile_motion_step(shot);
    EXPECT_GT(step_position.x, 0);
}

TEST_F(Forget, APersonWithACraftIndexIsNotACraftRecord) {
    // A deployed team's persons carry craft indices 13 to 16.
    Region r{};
    DynObject* person = make(&r);
    person->craft_index = 13;
    // Both objects have index 13, yet just the second is a craft record. The index alone cannot
    // decide this, and a cast based on it would read a person as a larger record.
    EXPECT_EQ(craft_record_of(person), nullptr);
    EXPECT_EQ(craft_record_of(&craft_table[13]), &craft_table[13]);
    // The number of pods depends on the craft: 9, 1 and 0 for these three. Loops over pods must
    // take their limit from here.
    EXPECT_EQ(craft_pod_count(&craft_table[0]), 9);
    EXPECT_EQ(craft_pod_count(&craft_table[13]), 1);
    EXPECT_EQ(craft_pod_count(&craft_table[5]), 0);
    region_add_object(&r, person, nullptr);
    // Gone from the world: the purge frees it (the sanitizer build sees a
    // leak otherwise), while a craft record stays for the craft table.
    person->destruction = DESTRUCTION_GONE;
    // The record belongs to the global table, so its flags are saved before the test turns it into
    // a dead object.
    const uint32_t kept_flags = craft_table[13].flags;
    craft_table[13].flags = OBJ_DYNAMIC;
    craft_table[13].destruction = DESTRUCTION_GONE;
    region_add_object(&r, &craft_table[13], nullptr);
    // `r` replaces the fixture's region as the active list for the purge; TearDown clears the
    // pointer again.
    active_regions = &r;
    region_purge_dead(&r);
    // Both objects leave the list, though they are treated differently afterwards: `person` must
    // not be touched from here on, while the craft record is still valid and is restored below.
    EXPECT_EQ(r.objects, nullptr);
    EXPECT_EQ(r.object_count, 0);
    craft_table[13].destruction = DESTRUCTION_INTACT;
    // `r` is a local, so the record must not keep pointing at it.
    craft_table[13].region = nullptr;
    craft_table[13].flags = kept_flags;
}

}  // namespace
