// The crew message queues: posting, the per-frame service of each queue and
// the message line.
#include "flight/crew_messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/random.h"
#include "flight/crew_message_record.h"
#include "flight/flight_keys.h"
#include "flight/flight_loop.h"
#include "flight/self_destruct.h"
#include "gfx2d/clip.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "sound/sound.h"
#include "world/approach.h"
#include "world/loadout.h"
#include "world/object_names.h"

// Moves spoken lines through thirteen linked queues. crew_message_post filters a line by its
// speaker, copies its strings into an owned record and links it into one queue. message_line_draw
// then calls message_queue_service, which counts the phase from 4 down to 0, holds it while time
// runs, and counts on from -1 to -6, where queue_drop_head logs and frees the record. The queues,
// the two face speakers and officer_turn persist between frames, so a queue that is not serviced
// stands still.
int32_t pending_prompt = 0;
int32_t face_speaker_now = 0, face_speaker_next = 0;

std::vector<PostedCrewMessage> crew_messages_posted;
std::vector<RecordedChatter> pilot_chatter_recorded;

namespace {

constexpr int32_t COMMS_SYSTEM = 5;
constexpr int32_t COMMS_UNITS = 2;
constexpr int32_t OPENING_PHASE = 4;
// The service call that finds this phase removes the message. Closing starts at -1, so it takes
// six calls: -1, -2, -3, -4, -5 and -6.
constexpr int32_t LAST_CLOSING_PHASE = -6;
// Added to the time of each message that is not a prompt, so a post of 500 ms is held for 625 ms.
constexpr int32_t EXTRA_MS = 125;

// After a post or a drop, shown equals head, and both are null when the queue is empty. New
// messages go in behind the head, so the one on show is not displaced.
struct CrewQueue {
    CrewMessage* head;  // the one on show, when shown is set, is the head
    CrewMessage* shown;
};
CrewQueue queues[CREW_QUEUE_COUNT];
// The officer queue whose turn it is on the message line. It is kept across frames and runs 1 to
// 8, then back to 1.
int32_t officer_turn = 1;

// Indexed by queue. An entry that is negative as a signed number names a sound source instead of a
// volume: adding 16 gives the craft_table index, so queue 9 with -15 speaks from craft 1.
const uint32_t voice_levels[CREW_QUEUE_COUNT] = {
    0x7FFF7FFF, 0x7FFF2000, 0x30007FFF,    0x7FFF4000,    0x20007FFF,    0x10007FFF,    0x7FFF1000,
    0x40007FFF, 0x7FFF3000, uint32_t(-15), uint32_t(-14), uint32_t(-13), uint32_t(-12),
};

bool is_officer(int32_t speaker) {
    return speaker >= 1 && speaker <= 8;
}
bool is_pilot(int32_t speaker) {
    return speaker >= 9 && speaker <= 16;
}

// Copies exactly n bytes and adds the terminator, so the source needs n readable bytes but no
// terminator of its own.
char* copy_or_die(const char* s, size_t n) {
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (!out) alloc_failed("people", __LINE__);
    std::memcpy(out, s, n);
    out[n] = 0;
    return out;
}

// The voice name with ".WAV" from its first '.', or appended.
char* voice_copy(const char* name) {
    // A missing or empty name stays null, and the service then starts no sound for it.
    if (!name || !*name) return nullptr;
    const char* dot = std::strchr(name, '.');
    size_t stem = dot ? size_t(dot - name) : std::strlen(name);
    // The cut keeps the 20-byte buffer large enough: 15 characters of stem, 4 of ".WAV" and one to
    // spare. The terminator comes from copy_or_die.
    if (stem > CREW_VOICE_STEM) stem = CREW_VOICE_STEM;
    char buf[CREW_VOICE_STEM + 5];
    std::memcpy(buf, name, stem);
    std::memcpy(buf + stem, ".WAV", 4);
    return copy_or_die(buf, stem + 4);
}

// Filtering only shortens the text, so n + 1 bytes are enough. Null gives an allocated empty
// string, so m->text can be drawn and logged without a null test.
char* text_copy(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (!out) alloc_failed("people", __LINE__);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up fail the upper limit instead of turning
        // negative.
        const auto c = static_cast<uint8_t>(text[i]);
        if (c >= 0x20 && c <= 0x7F) out[k++] = static_cast<char>(c);
    }
    out[k] = 0;
    return out;
}

void message_free(CrewMessage* m) {
    std::free(m->voice1);
    std::free(m->voice2);
    std::free(m->name);
    std::free(m->text);
    std::free(m);
}

bool aboard_capital_ship() {
    return commanded_craft && commanded_craft->is_capital_ship;
}

bool bridge_running() {
    return aboard_capital_ship() && craft_table[CRAFT_CAPITAL_SHIP].active != 0;
}

bool comms_powered() {
    return commanded_craft && craft_power_available(commanded_craft, COMMS_SYSTEM, COMMS_UNITS);
}

bool in_flight() {
    return state_current == SCREEN_FLIGHT;
}

// Takes any speaker number: negative speakers and a missing gamer give null instead of an
// out-of-range read.
const CrewMember* roster_person(int32_t place) {
    if (!gamer || place < 0 || place >= ROSTER_PLACES) return nullptr;
    return gamer->roster[place];
}

// Called before crew_message_post filters anything, so a line that is later dropped or only logged
// is recorded too. The post that finds 256 entries empties the list and becomes its first entry.
void record_post(int32_t speaker, const char* text, const char* a, const char* b, int32_t ms,
                 int32_t colour, int32_t kind) {
    if (crew_messages_posted.size() >= CREW_RECORD_LIMIT) crew_messages_posted.clear();
    crew_messages_posted.push_back(
        {speaker, text ? text : "", a ? a : "", b ? b : "", ms, colour, kind});
}

void log_message(const char* name, const char* text) {
    if (gamer) player_log_write(gamer, name, text);
}

// Takes the head off the queue: the next message comes on show.
void queue_drop_head(CrewQueue& q) {
    // The queue must not be empty. The log reads name and text, so it is written before the
    // message is freed.
    CrewMessage* m = q.head;
    q.head = m->next;
    q.shown = q.head;
    log_message(m->name, m->text);
    message_free(m);
}

}  // namespace

CrewMessage* crew_queue_head(int32_t queue) {
    return queue >= 0 && queue < CREW_QUEUE_COUNT ? queues[queue].head : nullptr;
}

CrewMessage* crew_queue_shown(int32_t queue) {
    return queue >= 0 && queue < CREW_QUEUE_COUNT ? queues[queue].shown : nullptr;
}

int32_t crew_queue_length(int32_t queue) {
    int32_t n = 0;
    for (CrewMessage* m = crew_queue_head(queue); m; m = m->next) ++n;
    return n;
}

// Messages thrown away here are not written to the player log, unlike those that close normally.
void crew_message_flush() {
    pending_prompt = 0;
    for (CrewQueue& q : queues) {
        while (q.head) {
            CrewMessage* next = q.head->next;
            message_free(q.head);
            q.head = next;
        }
        q.shown = nullptr;
    }
}

void crew_message_post(int32_t speaker, const char* text, const char* voice_a, const char* voice_b,
                       int32_t ms, int32_t colour, int32_t kind) {
    record_post(speaker, text, voice_a, voice_b, ms, colour, kind);
    const CrewMember* person = roster_person(speaker);
    // An officer who is not on station, or has no roster entry, says nothing at all: the line is
    // not even logged.
    if (is_officer(speaker) && !(person && person->duty == DUTY_ON_STATION)) return;

    const char* full_name = speaker_name(speaker);
    const size_t name_len = full_name ? strnlen(full_name, CREW_NAME_MAX) : 0;
    // An officer marked log_only, or one speaking while the player commands another craft, is
    // written straight to the log and takes no place in a queue.
    if (is_officer(speaker) && ((person && person->log_only) || !aboard_capital_ship())) {
        char name[CREW_NAME_MAX + 1];
        std::memcpy(name, full_name ? full_name : "", name_len);
        name[name_len] = 0;
        log_message(name, text ? text : "");
        return;
    }

    // Zeroed memory leaves next and face null and flags 0, which the code below relies on for
    // speakers of the general queue.
    auto* m = static_cast<CrewMessage*>(std::calloc(1, sizeof(CrewMessage)));
    if (!m) alloc_failed("people", __LINE__);
    m->voice1 = voice_copy(voice_a);
    m->voice2 = voice_copy(voice_b);
    // Zero time alone does not make a prompt; the kind must be non-zero too. A report posted with
    // 0 ms is shown for EXTRA_MS instead.
    const bool prompt = ms == 0 && kind != 0;
    // A plain message posted without a time would otherwise never close.
    m->ms = prompt ? 0 : ms + EXTRA_MS;
    m->speaker = speaker;
    m->name = copy_or_die(full_name ? full_name : "", name_len);
    m->text = text_copy(text);
    m->phase = OPENING_PHASE;
    m->colour = static_cast<int16_t>(colour);
    m->kind = static_cast<int16_t>(kind);

    // Queue 0 is the fallback: the ship, outside characters and pilots found in none of the four
    // interceptors end up there.
    int32_t q = 0;
    if (is_officer(speaker)) {
        m->flags = CREW_FROM_OFFICER;
        q = speaker;
    } else if (is_pilot(speaker) && gamer) {
        // Speakers 9-16 become pilot places 0-7. Speaker 11 is place 2, and if that place is the
        // copilot of interceptor n = 1 the message goes to queue 10.
        const int32_t place = speaker - 9;
        for (int32_t n = 0; n < 4; ++n) {
            const int32_t pilot = pilot_find_for_interceptor(gamer, n);
            const int32_t copilot = copilot_find_for_interceptor(gamer, n);
            if ((pilot != ROSTER_NOBODY && pilot == place) ||
                (copilot != ROSTER_NOBODY && copilot == place)) {
                m->flags = CREW_FROM_PILOT;
                q = 9 + n;
                break;
            }
        }
    }

    CrewQueue& queue = queues[q];
    // Only in the general queue does a prompt overtake waiting messages. With speakers -2, -2, 0
    // queued, a prompt from -2 becomes third, ahead of 0. The head itself is never passed.
    if (q == 0 && prompt && queue.head) {
        // Right after what its speaker is saying now.
        CrewMessage* p = queue.head;
        while (p->next && p->next->speaker == speaker) p = p->next;
        m->next = p->next;
        p->next = m;
    } else {
        // Walking the links rather than the messages lets the empty queue use the same code: the
        // link to fill is then head itself.
        CrewMessage** tail = &queue.head;
        while (*tail) tail = &(*tail)->next;
        *tail = m;
    }
    if (!queue.shown) queue.shown = queue.head;
}

int32_t message_queue_service(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t q) {
    if (q < 0 || q >= CREW_QUEUE_COUNT) return 0;
    CrewQueue& queue = queues[q];
    CrewMessage* m = queue.shown;
    const bool flight = in_flight();
    const bool powered = flight && comms_powered();
    // A timed message keeps its face without comms power, while a waiting prompt needs power to
    // show one.
    if (flight && m && (m->ms != 0 || powered) &&
        (view_kind == 0 || view_kind == 1 || bridge_running())) {
        if (face_speaker_now == 0) face_speaker_now = m->speaker;
        int32_t level = 1;
        const bool same = face_speaker_next == face_speaker_now;
        // Opening levels for phases 4 to 1 are 15, 7, 3, 1, and closing levels for -1 to -5 are 0,
        // 1, 3, 7, 15. When the next speaker is the same person the static is left out, so the
        // face stays steady between lines.
        if (m->phase >= 1 && m->phase <= 4)
            level = same ? 0 : 15 >> (4 - m->phase);
        else if (m->phase <= -1 && m->phase >= -5)
            level = same ? 0 : 15 >> (m->phase + 5);
        talking_head_show(q, m, level);
    }
    if (flight && !powered) draw_text("MALFUNCTION", (x0 + x1) / 2, (y0 + y1) / 2, 9, 1, 4);
    if (!m) return 0;

    if (m->phase != 0) {
        // The phase drops to 3 in this same call, so the voice starts once per message.
        if (m->phase == OPENING_PHASE && m->voice1) {
            WorldObject* source = nullptr;
            uint32_t volume = voice_levels[q];
            if (int32_t(volume) < 0) {
                source = &craft_table[int32_t(volume) + 16];
                volume = 0;
            }
            sound_play(m->voice1, m->voice2, source, volume);
        }
        if (m->phase <= LAST_CLOSING_PHASE) {
            queue_drop_head(queue);
            // The message is freed by now; the null keeps the drawing code below from touching it.
            // Its successor starts opening on the next call.
            m = nullptr;
        } else {
            --m->phase;
        }
    } else if (m->ms == 0) {
        // A prompt waits on show; without power it can be neither seen nor
        // answered, so no key goes to it.
        pending_prompt = powered ? m->kind : 0;
    } else if (m->ms > 0) {
        m->ms -= sim_step_ms;
        // An exact 0 would turn the timed message into a waiting prompt, so it is moved to -1,
        // which the next call takes as time up.
        if (m->ms == 0) m->ms = -1;
    } else {
        // The face passes on as closing begins: the expected speaker becomes the current one, and
        // the message behind this one supplies the next, or 0.
        face_speaker_now = face_speaker_next;
        face_speaker_next = m->next ? m->next->speaker : 0;
        m->phase = -1;
    }

    // Outside flight the message has still advanced through its phases; only the drawing is
    // skipped.
    if (!flight || !m) return 0;
    clip_rect = {x0, x1, y0, y1};
    if (m->ms == 0 && !powered) return 0;
    // The dark half of the blink still answers 1, so the queue keeps its turn on the line.
    if ((m->colour & 0x100) && frame_parity == 0 && m->phase == 0) return 1;
    if ((m->flags & (CREW_FROM_OFFICER | CREW_FROM_PILOT)) && bridge_running()) return 1;
    if (q >= 9) return 1;
    draw_text(m->text, (x0 + x1) / 2, (y0 + y1) / 2, 9, 0, m->colour & 0xFF);
    return 1;
}

int32_t message_line_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    // While this is set no queue is serviced, so messages and their times stand still.
    if (auto_sequence != 0) return 0;
    if (!in_flight()) {
        // Queues 1-12 keep running, logging and freeing their messages outside flight; queue 0
        // waits until flight resumes.
        for (int32_t q = 1; q <= 12; ++q) message_queue_service(x0, x1, y0, y1, q);
        return 0;
    }
    // The queue service overwrites clip_rect, so each return below this point has to restore the
    // saved clip.
    int32_t saved[4];
    clip_save(saved);
    clip_reset();
    // The warning takes the whole line and no queue advances under it. A negative time leaves the
    // line blank.
    if (self_destruct_ms != 0) {
        fill_rect(x0, y0, x1, y1, 0, 1);
        if (self_destruct_ms < 0) {
            clip_restore(saved);
            return 0;
        }
        const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // The colour pulses once a second between 64 and 78: at 7400 ms it is 64 + 400 * 15 / 1000
        // = 70.
        if (self_destruct_ms > 5000)
            draw_text("CTRL-E TO CANCEL", cx, cy, 9, 0, 64 + (self_destruct_ms % 1000) * 15 / 1000);
        else if (frame_parity == 0)
            draw_text("ALL HANDS, ABANDON SHIP!", cx, cy, 9, 0, 79);
        clip_restore(saved);
        return 1;
    }
    switch (view_kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 11:
        case 12:
        case 16:
            fill_rect(x0, y0, x1, y1, 0, 1);
            break;
        default:
            if (crew_view) fill_rect(x0, y0, x1, y1, 0, 1);
    }
    if (fps_readout && sim_step_ms != 0) {
        char line[80];
        const char mode = span_copy_full ? 'D' : 'T';
        if (log_file)
            std::snprintf(line, sizeof line, "%ld mS,%2ld FPS (%c) %ld bytes", long(sim_step_ms),
                          long(1000 / sim_step_ms), mode, 0L);
        else
            std::snprintf(line, sizeof line, "%ld mS,%2ld FPS (%c)", long(sim_step_ms),
                          long(1000 / sim_step_ms), mode);
        draw_text(line, x1, y1, 6, 0, 15);
    }
    if (bridge_running()) {
        for (int32_t q = 1; q <= 12; ++q) message_queue_service(x0, x1, y0, y1, q);
        const int32_t r = message_queue_service(x0, x1, y0, y1, 0);
        clip_restore(saved);
        return r;
    }
    // Away from the running bridge the general queue comes first; while it shows something the
    // other twelve do not advance.
    if (message_queue_service(x0, x1, y0, y1, 0)) {
        clip_restore(saved);
        return 1;
    }
    for (int32_t tries = 0; tries < 8; ++tries) {
        if (officer_turn <= 0 || officer_turn >= 13) officer_turn = 1;
        // A queue that showed something keeps its turn; an idle one passes
        // it on, so no queue is serviced twice in a frame.
        if (message_queue_service(x0, x1, y0, y1, officer_turn)) {
            clip_restore(saved);
            return 1;
        }
        officer_turn = officer_turn >= 8 ? 1 : officer_turn + 1;
    }
    // Pilot queues move on only in frames where neither queue 0 nor an officer's queue claimed the
    // line.
    for (int32_t q = 9; q <= 12; ++q) message_queue_service(x0, x1, y0, y1, q);
    clip_restore(saved);
    return 0;
}

void pilot_chatter(WorldObject* craft, int32_t n, const char* const* texts, int32_t clip) {
    if (pilot_chatter_recorded.size() >= CREW_RECORD_LIMIT) pilot_chatter_recorded.clear();
    RecordedChatter rec{craft, {}, clip};
    for (int32_t i = 0; i < n; ++i) rec.lines.push_back(texts[i] ? texts[i] : "");
    pilot_chatter_recorded.push_back(rec);

    CraftRecord* record = craft_record_of(craft);
    if (!record || !gamer || n <= 0 || !texts) return;
    const int32_t number = record->craft_index;
    if (number < 1 || number > 4 || record->active == 0) return;
    // Tests the pilot's place 0-7, not the speaker number; the roster entry is 9 places further
    // on.
    auto fit = [](int32_t pilot) {
        if (pilot == ROSTER_NOBODY || pilot < 0 || pilot > 7) return false;
        const CrewMember* p = roster_person(9 + pilot);
        return p && p->health > 0 && !p->log_only;
    };
    const int32_t pilot = pilot_find_for_interceptor(gamer, number - 1);
    const int32_t copilot = copilot_find_for_interceptor(gamer, number - 1);
    int32_t who;
    if (fit(pilot) && fit(copilot))
        who = game_rand() & 1 ? copilot : pilot;
    else if (fit(pilot))
        who = pilot;
    else if (fit(copilot))
        who = copilot;
    else
        return;
    const int32_t i = game_rand() % n;
    char voice[32];
    std::snprintf(voice, sizeof voice, "SBV%02d%c%s.WAV", int(clip), char('A' + i),
                  crew_voice_code(who));
    crew_message_post(9 + who, texts[i], voice, nullptr, 500, 15, 0);
}
