// The answers to the crew's yes/no prompts and the tow service. Apart from
// the other bridge commands because the pause waits on the keyboard.

#include "core/keyboard.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "flight/bridge_commands.h"
#include "flight/crew_messages.h"
#include "flight/self_destruct.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/security.h"
#include "shell/handover.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "world/events.h"
#include "world/launch_dock.h"
#include "world/transit.h"

namespace {

constexpr int32_t SELF_DESTRUCT_MS = 11000;
constexpr int32_t TOW_FEE = 500000, TOW_REFUSAL = 250000;
// Prompt answers, by scan code.
constexpr int32_t KEY_Y = 21, KEY_N = 49, KEY_A = 30, KEY_M = 50;

// Clearing pending_prompt stops further answers, and prompt_answer accepts only a message whose ms
// is 0, so the -1 rules this one out as well.
void prompt_close(CrewMessage* m) {
    pending_prompt = 0;
    m->ms = -1;
}

// Takes what the player has and puts the rest on the debt: 500000 from finances of 200000 leaves 0
// and adds 300000 to the debt. The sum is made in 64 bits and saturated, so a huge debt cannot
// wrap.
void credits_take(int32_t amount) {
    if (gamer->finances >= amount) {
        gamer->finances -= amount;
        return;
    }
    gamer->debt = sat_s32(int64_t(gamer->debt) + int64_t(amount) - gamer->finances);
    gamer->finances = 0;
}

// A player with the full fee pays it and keeps a clean record. Otherwise the finances are emptied,
// the shortfall becomes debt and a reprimand follows.
void tow_fee_pay() {
    auto line = [](const char* text, int32_t ms) {
        crew_message_post(-1, text, nullptr, nullptr, ms, 15, 0);
    };
    if (gamer->finances >= TOW_FEE) {
        for (const char* t :
             {"JUST CHECKING WITH GALCRED CENTRAL...", "THERE SEEMS TO BE A DELAY...",
              "WITH YOU IN A MOMENT...", "THIS CAN'T BE RIGHT..."})
            line(t, 2000);
        for (const char* t : {"YOU CAN ACTUALLY AFFORD THE TOW!", "WHAT HAVE YOU BEEN UP TO?",
                              "QUITE UNPRECEDENTED."})
            line(t, 1000);
        gamer->finances -= TOW_FEE;
        return;
    }
    line("HMMM.. YOU DON'T HAVE THE FINANCES", 2000);
    for (const char* t :
         {"BUT I PERSONALLY KNOW SOME PEOPLE...", "WE CAN ARRANGE CREDIT TERMS FAST...",
          "HOWEVER A REPRIMAND WILL BE ADDED", "TO YOUR RECORD"})
        line(t, 1000);
    credits_take(TOW_FEE);
    player_reprimand(gamer);
}

// Refusing costs half the fee, borrowed if need be, and a reprimand. It also doubles the delay
// that tow_request adds to the clock, so 60 minutes become 120 for the next call.
void tow_fee_refuse() {
    for (const char* t : {"VERY WELL... BUT DON'T", "EXPECT SUCH A FAST RESPONSE", "IN FUTURE."})
        crew_message_post(-1, t, nullptr, nullptr, 1000, 15, 0);
    credits_take(TOW_REFUSAL);
    player_reprimand(gamer);
    // The 16-bit delay stops at its top instead of wrapping into the past.
    gamer->tow_factor = int16_t(gamer->tow_factor >= 16384 ? 32767 : gamer->tow_factor * 2);
}

// Kind 2: the game stands still until one more key.
void pause_wait() {
    sound_mute_all_but_voice();
    music_pause();
    // Keys pressed before the pause are thrown away first, or one of them would end it at once.
    // The wait that follows also ends on a request to close the program, so the game cannot hang
    // here.
    while (key_queue_pop() != 0) {
    }
    while (key_queue_pop() == 0 && !plat_close_requested()) plat_sleep_ms(1);
    music_resume();
}

}  // namespace

// ----------------------------------------------------------------- prompts

void prompt_answer(int32_t key) {
    // An answer counts only while the shown message of queue 0 is in phase 0 with its ms at 0;
    // before and after that the key is ignored. In the yes/no cases a key that is not one of the
    // answers leaves the prompt open.
    CrewMessage* m = crew_queue_shown(0);
    if (!m || m->phase != 0 || m->ms != 0) return;
    switch (pending_prompt) {
        case 1:
            if (key == KEY_Y) {
                // The Part clears only the prompt; a waiting message would
                // hold the general queue, so it closes too.
                prompt_close(m);
                flight_exit = 2;
            } else if (key == KEY_N) {
                prompt_close(m);
            }
            return;
        case 2:
            // The key itself is not looked at: whichever one brought the call here starts the
            // pause, and pause_wait then asks for another.
            pause_wait();
            prompt_close(m);
            return;
        case 3:
            if (!gamer) return;
            if (key == KEY_Y) {
                // The fee lines are posted and the money taken before the tow moves the ship.
                tow_fee_pay();
                prompt_close(m);
                transit_tow_to_headquarters();
            } else if (key == KEY_N) {
                tow_fee_refuse();
                prompt_close(m);
            }
            return;
        case 6:
            if (key != KEY_Y && key != KEY_N) return;
            prompt_close(m);
            // Both answers go on to enter the station; N merely lets go of the towed object first.
            if (key == KEY_N) tractor_disengage(commanded_craft);
            docking_enter_station();
            return;
        case 7:
            if (key != KEY_A && key != KEY_M) return;
            prompt_close(m);
            evacuation_automatic = key == KEY_A ? 1 : 0;
            // The evacuation choice is stored before the countdown of 11 seconds is started, so it
            // is known by the time the ship is lost.
            self_destruct_ms = SELF_DESTRUCT_MS;
            if (gamer) ship_condition_evacuate(gamer);
            return;
        case 8:
            if (key != KEY_Y && key != KEY_N) return;
            prompt_close(m);
            if (key == KEY_Y) craft_recover_tractored();
            return;
        default:
            return;
    }
}

// --------------------------------------------------------------------- tow

void tow_request() {
    // Tows are for the capital ship only. tow_state decides the reply: 1 means a tow is on its
    // way, 2 that none was available, and other values start a new request.
    if (!commanded_craft || !commanded_craft->is_capital_ship || !gamer) return;
    auto line = [](const char* text, int32_t ms) {
        crew_message_post(-1, text, nullptr, nullptr, ms, 15, 4);
    };
    if (gamer->tow_state == 1) {
        line("IT'S ON ITS WAY!", 1000);
        return;
    }
    if (gamer->tow_state == 2) {
        line("I JUST TOLD YOU... ", 1000);
        line("NO SHIPS ARE AVAILABLE", 2000);
        line("TRY AGAIN LATER", 2000);
        return;
    }
    line("LETS SEE WHAT'S IN YOUR AREA...", 1000);
    // Every new request lengthens the delay by a minute, up to the top of its 16 bits.
    if (gamer->tow_factor < 32767) ++gamer->tow_factor;
    // The minute is set before the draw below, so it is recorded for a refusal too. At minute 1000
    // with a delay of 61 it becomes 1061.
    gamer->tow_arrival_minute = sat_s32(int64_t(world_minutes) + gamer->tow_factor);
    // An even chance, taken from the lowest bit. The state stored in either branch makes the next
    // call repeat that answer without another draw.
    if (game_rand() & 1) {
        line("SORRY, NO SHIPS AVAILABLE", 2000);
        line("TRY AGAIN LATER", 1000);
        gamer->tow_state = 2;
    } else {
        line("TOW SHIP DISPATCHED TO YOUR LOCATION", 1000);
        gamer->tow_state = 1;
    }
}
