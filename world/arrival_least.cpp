// Not yet: nothing arrives: COLLIDE and WAYFOLLOW only run the pursuit
// step (no docking, recovery, cargo, jump, waypoint or leaving); DEPLOY
// TEAM, BEAM UP and BEAM DOWN do nothing.
#include "world/arrival.h"
#include "world/pursuit.h"

void manoeuvre_collide(DynObject* object, int32_t) {
    pursuit_step(object);
}
void manoeuvre_wayfollow(DynObject* object, int32_t) {
    pursuit_step(object);
}
void manoeuvre_deploy_team(DynObject*, int32_t) {}
void manoeuvre_beam_up(DynObject*, int32_t) {}
void manoeuvre_beam_down(DynObject*, int32_t) {}
