// The crew message queues of the flight deck.
#pragma once
#include <cstdint>

// Frees every queued crew message of the 13 queues and clears the current
// messages.
void crew_message_flush();

// Queues a crew message from a speaker (0 the ship, 1-8 the officers, 9-16
// the pilots, negative the outside characters) with up to two voice files
// (null for none), its duration in ms, its colour and its kind (0 a report,
// other kinds are questions).
void crew_message_post(int32_t speaker, const char* text, const char* voice_a, const char* voice_b,
                       int32_t duration, int32_t colour, int32_t kind);

struct WorldObject;
// An interceptor's pilot or co-pilot says one of n lines (chosen at random)
// with the voice clip; other objects say nothing.
void pilot_chatter(WorldObject* craft, int32_t n, const char* const* texts, int32_t clip);
