// Script triggers and hooks.
#pragma once
#include <cstdint>

struct Region;
struct WorldObject;

// The object whose detection block is running; null outside one.
extern WorldObject* detect_owner;

// The number by which docking and recovery triggers know a place.
int32_t script_object_number(Region* region, WorldObject* object);
// The object's start trigger, when it appears.
void script_on_start(WorldObject* object);
// The region's sighted triggers for an object that appears.
void script_on_sighted(WorldObject* object);
// The attacked triggers of the region, on an object's first hit.
void script_on_attacked_by(WorldObject* attacked);
// The damage-band triggers for a change of condition.
void script_on_damage_band(WorldObject* object, int32_t old_condition, int32_t new_condition);
// The disabled triggers, when the condition falls to 15 or below.
void script_on_disabled(WorldObject* object);
// The object's recovery trigger for the place number (nothing when negative).
void script_on_recovered(WorldObject* object, int32_t number);
// The object's docked trigger for the place number (nothing when negative).
void script_on_docked(WorldObject* object, int32_t number);
// The script items of objects in regions that hold nothing hostile to them.
void script_run_quiet_region_items();
// The destroyed trigger of the object, and the triggers of the objects that
// saw it destroyed.
void script_on_destroyed(WorldObject* object);
void script_on_destroyed_seen(WorldObject* object);
// The object's detection blocks.
void script_detect(WorldObject* object);
