// Not yet: the crew message queues do not exist: nothing is flushed, shown,
// spoken or written to the player log; crew_message_post only keeps each
// message in crew_messages_posted; pilot_chatter says nothing and only keeps
// its call in pilot_chatter_recorded.
#include "flight/crew_messages_least.h"

#include "flight/crew_messages.h"

std::vector<PostedCrewMessage> crew_messages_posted;

void crew_message_flush() {}

void crew_message_post(int32_t speaker, const char* text, const char* voice_a, const char* voice_b,
                       int32_t duration, int32_t colour, int32_t kind) {
    crew_messages_posted.push_back({speaker, text ? text : "", voice_a ? voice_a : "",
                                    voice_b ? voice_b : "", duration, colour, kind});
}

std::vector<RecordedChatter> pilot_chatter_recorded;

void pilot_chatter(WorldObject* craft, int32_t n, const char* const* texts, int32_t clip) {
    RecordedChatter c{craft, {}, clip};
    for (int32_t i = 0; i < n; ++i) c.lines.push_back(texts[i] ? texts[i] : "");
    pilot_chatter_recorded.push_back(c);
}
