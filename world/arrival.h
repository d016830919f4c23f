// Arrival, waypoints and special craft: the manoeuvres that end in an act
// (docking, recovery, cargo, a jump, leaving), the waypoints of the carried
// craft, team deployment and the beamed objects' wait for their fade.
#pragma once
#include <cstdint>

struct DynObject;

// One step of each manoeuvre, run by manoeuvre_step.
void manoeuvre_collide(DynObject* object, int32_t dt);
void manoeuvre_wayfollow(DynObject* object, int32_t dt);
void manoeuvre_deploy_team(DynObject* object, int32_t dt);
void manoeuvre_beam_up(DynObject* object, int32_t dt);
void manoeuvre_beam_down(DynObject* object, int32_t dt);
