// Manoeuvres and pursuit: the chase of a target for one step.
#pragma once

struct DynObject;

// One pursuit step (BREAK, ESCORT, PURE_PURSUE, PROJECTILE, LEAVE PLANET,
// TARGET SEARCH).
void pursuit_step(DynObject* object);
