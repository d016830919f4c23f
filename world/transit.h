// Transit: the commanded-craft object, the starting object, the home
// region and the mining drones.
#pragma once

struct WorldObject;

// The mining-drone commands of a shuttle's object; other objects are
// ignored.
void drone_deploy(WorldObject* craft);
void drone_retrieve(WorldObject* craft);
