// The crew message queues of the flight deck and the talking heads.
//
// Everything said in flight goes through crew_message_post: a text, up to two
// voice samples, a display time, a colour and a kind. Thirteen queues let
// several people talk at once while each speaks in turn: 0 general, 1-8 the
// bridge officers (queue = speaker), 9-12 the pilots of interceptors 1-4.
// message_line_draw advances them once a frame: a message opens (four calls,
// its voice starts), is shown for its time (a prompt, posted with 0 ms,
// until it is answered), closes (six calls while its face fades), and is
// written to the player log and freed.
#pragma once
#include <cstdint>

struct MfsEntry;

constexpr int CREW_QUEUE_COUNT = 13;
constexpr int CREW_NAME_MAX = 39;    // characters of a speaker's name
constexpr int CREW_VOICE_STEM = 15;  // characters of a voice name before ".WAV"

enum CrewMessageFlags : int16_t { CREW_FROM_OFFICER = 2, CREW_FROM_PILOT = 4 };

struct CrewMessage {
    CrewMessage* next;
    char* voice1;  // owned, with ".WAV"; null when absent
    char* voice2;
    int32_t ms;  // time left on show: 0 a waiting prompt, -1 time is up
    MfsEntry* face;
    int32_t speaker;
    char* name;      // owned
    char* text;      // owned, bytes 0x20-0x7F only
    int16_t phase;   // 4..1 opening, 0 shown, -1..-6 closing
    int16_t colour;  // low byte the colour; 0x100 blinks
    int16_t kind;    // a prompt's kind
    int16_t flags;   // CrewMessageFlags
};

// The kind of the prompt on show, 0 when none waits for an answer.
extern int32_t pending_prompt;
// The speaker whose face is up (0 none) and the speaker that follows.
extern int32_t face_speaker_now, face_speaker_next;

// The first message of a queue (the one on show when it has one), or null.
CrewMessage* crew_queue_head(int32_t queue);
// The message on show in a queue, or null.
CrewMessage* crew_queue_shown(int32_t queue);
int32_t crew_queue_length(int32_t queue);

// Frees every queued crew message of the 13 queues and clears the current
// messages and pending_prompt.
void crew_message_flush();

// Queues a crew message from a speaker (0 the ship, 1-8 the officers, 9-16
// the pilots, negative the outside characters) with up to two voice files
// (null for none), its duration in ms, its colour and its kind (0 a report,
// other kinds are questions when the duration is 0).
void crew_message_post(int32_t speaker, const char* text, const char* voice_a, const char* voice_b,
                       int32_t duration, int32_t colour, int32_t kind);

// One queue's frame step: the talking head, the phases, the closing, the
// text in the box. 1 when something was drawn (or shown elsewhere).
int32_t message_queue_service(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t queue);
// Advances every queue and draws the message line (the self-destruct
// warning, the frame-time readout, the text of the queue on show) in the
// box; 1 when something was drawn.
int32_t message_line_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);

struct WorldObject;
// An interceptor's pilot or co-pilot says one of n lines (chosen at random)
// with the voice clip; other objects say nothing.
void pilot_chatter(WorldObject* craft, int32_t n, const char* const* texts, int32_t clip);

// ------------------------------------------------------------ talking heads
// The face of the message's speaker, at a static level 0-15.
void talking_head_show(int32_t queue, CrewMessage* message, int32_t level);
// A bridge officer's face and line of text at the officer's place.
void officer_face_text(int32_t speaker, const char* text);
// An interceptor pilot's line on the bridge (640x480 only).
void pilot_text(int32_t queue, const char* text);
// Sets the face for the next face_draw: mode 0 clean, 1 with static at
// level; ff and lf the two bar values (-1 none).
void face_set(MfsEntry* entry, int32_t mode, int32_t level, int32_t ff, int32_t lf);
// Draws the pending face into the box; 0 when there is none to draw.
int32_t face_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t bars, int32_t spare,
                  int32_t noise);
// The face file of a speaker, or null.
const char* face_file_name(int32_t speaker);
