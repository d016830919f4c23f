// Not yet: the messages that the least crew message queue keeps, for the
// tests of its callers. Goes away with flight/crew_messages_least.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
