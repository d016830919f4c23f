// The most recent calls of crew_message_post and pilot_chatter, as they were
// made, for the tests of their callers. Both lists are emptied when they
// reach CREW_RECORD_LIMIT entries, so a long flight keeps no history.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t CREW_RECORD_LIMIT = 256;

struct PostedCrewMessage {
    int32_t speaker;
    std::string text, voice_a, voice_b;
    int32_t duration, colour, kind;
};
extern std::vector<PostedCrewMessage> crew_messages_posted;

struct WorldObject;
struct RecordedChatter {
    WorldObject* craft;
    std::vector<std::string> lines;
    int32_t clip;
};
extern std::vector<RecordedChatter> pilot_chatter_recorded;
