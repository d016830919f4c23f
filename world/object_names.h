// Object names, speakers and status texts.
#pragma once

struct WorldObject;
struct StaticInstance;

// The static instance a scenery node of its region draws, or null (no
// region, or a number outside the region's statics).
StaticInstance* object_static_instance(const WorldObject* object);
