// The manoeuvres that end in an act rather than in motion: flying at a
// target and acting on arrival (loading cargo, taking a pod or a craft
// aboard, docking a fighter in its carrier, jumping through a gateway,
// leaving the region), following a carried craft's waypoints, landing a
// shuttle's team and waiting for a beam's fade; the shuttles' cargo
// containers, and the item count that mission scripts ask of an object.
//
// Each manoeuvre is one step of the manoeuvre step for the object being
// stepped: it reads and writes the step scratch values (world/region_step.h).
#pragma once
#include <cstdint>

struct WorldObject;
struct DynObject;

// Item kinds in ITEMS.IDX order.
constexpr int CARGO_SCRATCH_KINDS = 358;
// What moves between a craft and a container object.
extern int16_t cargo_scratch[CARGO_SCRATCH_KINDS];

// The shuttles' cargo limit in weight units: a load that reaches it stops.
constexpr int64_t SHUTTLE_LOAD_LIMIT = 1500;
constexpr int32_t PERSON_DROP_DELAY = 500;  // ms between two people leaving

// One step of dt ms of each manoeuvre, run by manoeuvre_step.
void manoeuvre_collide(DynObject* object, int32_t dt);
void manoeuvre_wayfollow(DynObject* object, int32_t dt);
void manoeuvre_deploy_team(DynObject* object, int32_t dt);
void manoeuvre_beam_up(DynObject* object, int32_t dt);
void manoeuvre_beam_down(DynObject* object, int32_t dt);

// The node of a random jump point, flux field or wormhole of the object's
// region (up to ten picks); null on a planet surface, in a region without
// statics, or when no pick is a gateway.
WorldObject* region_random_gateway(WorldObject* object);

void cargo_scratch_clear();
// Replaces the object's cargo entries by the non-zero counts of
// cargo_scratch, in item order (at most 255 of them).
void cargo_attach(WorldObject* object);
// Adds the object's cargo entries to cargo_scratch.
void cargo_collect(WorldObject* object);
// Drops the shuttle's whole cargo in a container below it.
void shuttle_deploy_cargo(WorldObject* shuttle);
// Loads the container's cargo into the shuttle up to its weight limit; a
// container emptied completely vanishes.
void shuttle_load_container(WorldObject* shuttle, WorldObject* container);
// The count of an item the object holds: the capital ship's stock, a
// shuttle's or ATV's cargo, 0 for interceptors and craft 13, else the
// object's cargo entry for that item.
int32_t object_item_count(WorldObject* object, int32_t item);
