/*
 * Clears pointers to a world object from the structures that may still name it, so that later code
 * does not follow them once the object is gone. object_forget sweeps globals, craft records and
 * the contents of the active regions; its full flag decides whether the view, the crafts'
 * selections and the scope let go as well. object_forget_as_target is narrower: objects in the
 * same region stop targeting it, while ties such as leader, launcher and home stay. Both use the
 * same helpers, and neither frees the object.
 */
#include "world/forget.h"

#include "flight/bridge_menus.h"
#include "flight/contacts.h"
#include "flight/tacscope_region.h"
#include "flight/weapon_lock.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/probe_slot.h"
#include "pte/pte_game.h"
#include "pte/surface_node.h"
#include "scene/view.h"
#include "scene/visible_nodes.h"
#include "sound/sound.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/script_hooks.h"
#include "world/weapons.h"
#include "world/world_object.h"

namespace {

// Takes the pointer by reference so that the caller's own field is changed. T may be WorldObject
// or a type derived from it, since the comparison converts to the base.
template <class T>
void clear_if(T*& slot, const WorldObject* object) {
    if (slot == object) slot = nullptr;
}

// The pods that launched the object lose it; a later pod also loses its
// slot, which invalidates the contact list.
void forget_in_pods(CraftRecord& craft, const WorldObject* object) {
    const int count = craft_pod_count(&craft);
    for (int i = 0; i < count; ++i) {
        WeaponPod& pod = craft.pods[i];
        if (pod.object != object) continue;
        pod.object = nullptr;
        pod.state = 0;
        // Pod 0 keeps its slot, so losing its object does not invalidate the contact list.
        if (i > 0) {
            pod.slot = WEAPON_POD_NO_SLOT;
            contact_count = -1;
        }
    }
}

// The eight object references and the target; the weapons' lock goes with
// a target that named the object.
void forget_as_reference(DynObject* d, const WorldObject* object) {
    for (WorldObject*& n : d->nearest) clear_if(n, object);
    if (d->target == object) {
        d->target = nullptr;
        // The lock is one global, and it is dropped here whatever it points at, not only when it
        // names the object.
        weapon_lock_object = nullptr;
    }
}

void forget_in_dynamic(DynObject* d, const WorldObject* object) {
    forget_as_reference(d, object);
    clear_if(d->escorted, object);
    clear_if(d->immune_to, object);
    clear_if(d->leader, object);
    clear_if(d->launcher, object);
    clear_if(d->home, object);
    clear_if(d->orbit_object, object);
    clear_if(d->tractor_target, object);
    clear_if(d->tractor_holder, object);
    clear_if(d->gateway, object);
    clear_if(d->return_target, object);
    // Only the pointer goes; the slot's state stays as it was.
    if (d->fighters)
        for (int i = 0; i < d->fighter_count; ++i) clear_if(d->fighters[i].launched, object);
    // The number of turrets comes from the type, so without a type the array cannot be walked.
    if (d->turrets && d->type)
        for (int i = 0; i < d->type->turret_count; ++i) clear_if(d->turrets[i].target, object);
}

}  // namespace

void object_drop_surface_refs(WorldObject* object) {
    // Out of the mesh's list first: it is found by the payload cleared below.
    for (SurfaceNode** link = &surface_objects; *link;) {
        // Unlinking leaves link where it is, so two matching nodes in a row are both taken out.
        // The nodes are not deleted here, as they can also stand in a region's surface_nodes list.
        if ((*link)->payload == object)
            *link = (*link)->mesh_next;
        else
            link = &(*link)->mesh_next;
    }
    for (Region* r = active_regions; r; r = r->next_active) {
        for (SurfaceNode* n = r->surface_nodes; n; n = n->next) {
            if (n->payload != object) continue;
            // The pointer and its flag change together, so that the flag does not announce a
            // payload that is no longer there.
            n->payload = nullptr;
            n->flags &= ~SURFACE_NODE_HAS_PAYLOAD;
        }
    }
}

void object_forget(WorldObject* object, int32_t full) {
    sound_forget_object(object);
    object_drop_surface_refs(object);
    orders_forget_object(object);
    visible_nodes_forget(object);

    for (WorldObject*& entry : menu_object_list) clear_if(entry, object);
    clear_if(weapon_lock_object, object);
    // A missile that ends by its lifetime is freed without a destruction.
    clear_if(player_missile, object);

    if (full) {
        // view_object is emptied before view_select runs, so the switch does not start from the
        // object being forgotten.
        if (view_object == object) {
            view_object = nullptr;
            if (camera_external) view_select(1);
        }
    }

    for (CraftRecord& craft : craft_table) {
        if (full) clear_if(craft.selected, object);
        forget_in_pods(craft, object);
    }
    // An intact object keeps its probe slot and drone entry; these are given up only once its
    // destruction state has changed.
    if (object->destruction != DESTRUCTION_INTACT) {
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        for (ProbeSlot& slot : ship.probes) {
            if (slot.probe != object) continue;
            // The reload reads slot.launcher, so it comes before the slot is cleared.
            if (gamer) probe_launcher_reload(gamer, slot.launcher);
            probe_slot_clear(&slot);
        }
        for (WorldObject*& drone : ship.drones) clear_if(drone, object);
    }

    if (full) clear_if(scope_object, object);

    // Every active region is searched, not just the object's own, because a launcher, home or
    // leader can be named from another region.
    for (Region* r = active_regions; r; r = r->next_active) {
        for (WorldObject* p = r->projectiles; p; p = p->next)
            if (Projectile* shot = as_moving(p)) clear_if(shot->launcher, object);
        for (WorldObject* o = r->objects; o; o = o->next)
            if (DynObject* d = as_dynamic(o)) forget_in_dynamic(d, object);
    }

    if (object->flags & OBJ_DYNAMIC) {
        clear_if(detect_owner, object);
        // A queued rebuild or RST-detect event holds a bare pointer that is used when it fires, so
        // it must leave the queue with the object.
        event_remove_object(&event_queue, object);
    }
}

void object_forget_as_target(WorldObject* object) {
    for (CraftRecord& craft : craft_table) {
        clear_if(craft.selected, object);
        forget_in_pods(craft, object);
    }
    clear_if(scope_object, object);
    // The craft records and the scope do not depend on a region and are handled first; an object
    // without a region has no neighbours to go through.
    if (!object->region) return;
    for (WorldObject* o = object->region->objects; o; o = o->next)
        if (DynObject* d = as_dynamic(o)) forget_as_reference(d, object);
}
