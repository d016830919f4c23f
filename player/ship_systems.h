// The capital ship's 53 components as its systems: the per-minute systems
// pass (repair bookkeeping, the guard against impossible integrities, the
// Chief Engineer's reports, the ship condition, the radiation leak of a
// damaged reactor and the hazard of certain cargo in a damaged bay), the side
// effects of damage to each system, and the radiation of the four decks
// (0 DECK1, 1 DECK2, 2 DECK3, 3 SDECK).
#pragma once
#include <cstdint>

struct PLAYER;

// Once per game minute: 5 when the nuclear reactor has failed, else 0. An
// integrity above 100 ends the program through the internal error.
int32_t systems_update(PLAYER* player);
// Damages ship component 0..52 and applies its effects; nothing at all for
// a component at integrity 0.
void system_damage(PLAYER* player, int32_t system, int32_t amount);
// The MESSAGE.IDX message that names ship component n in reports; -1
// outside 0..52.
int16_t system_name_message(int32_t n);

void deck_contaminate(PLAYER* player, int32_t deck);
// Deck 0..3: a radiated location is reachable from the deck's aft corridor.
bool deck_is_radiated(PLAYER* player, int32_t deck);
bool ship_has_radiation(PLAYER* player);
