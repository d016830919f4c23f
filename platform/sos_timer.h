// The sound kit's timer service. On the old machine the kit owned the
// interval timer: it reprogrammed channel 0 for its fastest event and called
// each registered event at that event's own rate from the timer interrupt.
// Here the events run inside plat_poll(), on an exact schedule over the
// platform's microsecond clock: an event of rate r has run exactly r times
// one second after it was registered (in headless, one virtual second).
//
// The interval timer itself is modelled from the same clock, for the code
// that timed things in timer counts (the joystick and its running
// timestamp): a period (the channel 0 reload value, in counts of the
// 1193180 Hz timer input), an interrupt count, and the current channel 0
// count, which runs down from the period to 1 and reloads. At any moment
//     interrupt_count * period + (period - channel0_count)
// is the number of timer counts since the last change of period.
#pragma once
#include <cstdint>

enum : uint32_t {
    SOS_TIMER_INPUT_HZ = 1193180,  // the interval timer's input clock
    SOS_TIMER_DOS_RATE = 0xFF00,   // channel 0 reload value the game starts the service with
};
enum : int { SOS_TIMER_MAX_EVENTS = 16 };

// Results of the calls that can refuse.
enum : int {
    SOS_TIMER_OK = 0,
    SOS_TIMER_ERR_NOT_STARTED = -1,   // the service is not running
    SOS_TIMER_ERR_BAD_RATE = -2,      // 0, or faster than the timer input
    SOS_TIMER_ERR_FULL = -3,          // every event slot is taken
    SOS_TIMER_ERR_BAD_ARGUMENT = -4,  // null callback or handle pointer
};

// Starts the service. dos_rate is the channel 0 reload value while no event
// asks for a faster interrupt (0 stands for 65536, as on the chip). Starting
// a running service only changes that value. Returns SOS_TIMER_OK.
int sos_timer_init(uint32_t dos_rate);
// Removes every event and stops the service. The service runs from a poll
// hook: stop it before plat_reset_for_tests(), which forgets every hook.
void sos_timer_shutdown();
bool sos_timer_running();

// Registers fn to run rate times a second (rate in Hz, 1 .. 1193180).
// *handle receives the event's handle (>= 0).
int sos_timer_event_register(uint32_t rate, void (*fn)(), int* handle);
// Removes an event; unknown handles are ignored. Safe inside an event.
void sos_timer_event_remove(int handle);

// Runs every event that is due at the platform clock's current time, as many
// times as it is due. plat_poll() calls it through a poll hook; tests may
// call it directly.
void sos_timer_run_due();

// The modelled interval timer. While the service is stopped the period is
// 65536 and both counts read as the chip's reset state (count 0, channel 0
// at the period).
uint32_t sos_timer_period();           // reload value: the fastest event's, or the DOS rate
uint32_t sos_timer_interrupt_count();  // timer interrupts since the period was last set
uint32_t sos_timer_channel0_count();   // current count, period .. 1
