// The officers' condition reports, run once per tick cycle: each officer
// reports coming on and going off station, and while on station the
// conditions of its department (stocks running low, craft out of contact,
// radiation ...). Standing conditions are reported once, through the
// checklist, until they clear.
#pragma once

struct PLAYER;

// Flight, navigation, comms, tactical, combat, medical officer, chief
// engineer, research engineer, in this order.
void officer_reports_update(PLAYER* player);
