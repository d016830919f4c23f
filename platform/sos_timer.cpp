#include "platform/sos_timer.h"

#include "platform/platform.h"

namespace {

struct TimerEvent {
    bool active = false;
    uint32_t rate = 0;
    void (*fn)() = nullptr;
    uint64_t start_us = 0;  // clock when registered: the schedule's origin
    uint64_t runs = 0;      // calls made since start_us
};

struct TimerService {
    bool running = false;
    int hook = -1;
    uint32_t dos_period = 65536;
    uint32_t period = 65536;
    uint64_t period_start_us = 0;  // the chip was last reprogrammed here
    TimerEvent events[SOS_TIMER_MAX_EVENTS];
};

TimerService service;

// d microseconds at rate per second, rounded down, without overflowing for
// any run time the game will see.
uint64_t scale_us(uint64_t d, uint64_t rate) {
    return d / 1000000u * rate + d % 1000000u * rate / 1000000u;
}

uint32_t period_for_rate(uint32_t rate) {
    uint32_t p = (SOS_TIMER_INPUT_HZ + rate / 2) / rate;
    if (p < 1) p = 1;
    if (p > 65536) p = 65536;
    return p;
}

// Timer counts since the period was last set.
uint64_t counts_since_period_start() {
    uint64_t now = plat_ticks_us();
    if (now < service.period_start_us) return 0;
    return scale_us(now - service.period_start_us, SOS_TIMER_INPUT_HZ);
}

// The kit reprogrammed channel 0 whenever the fastest rate changed; the
// count starts over from the new reload value.
void reprogram() {
    uint32_t p = service.dos_period;
    for (const TimerEvent& e : service.events) {
        if (!e.active) continue;
        uint32_t ep = period_for_rate(e.rate);
        if (ep < p) p = ep;
    }
    if (p != service.period) {
        service.period = p;
        service.period_start_us = plat_ticks_us();
    }
}

void poll_hook(void*) {
    sos_timer_run_due();
}

}  // namespace

int sos_timer_init(uint32_t dos_rate) {
    service.dos_period = dos_rate == 0 || dos_rate > 65536 ? 65536 : dos_rate;
    if (!service.running) {
        service.running = true;
        service.period = 0;  // forces the first reprogramming
        for (TimerEvent& e : service.events) e = TimerEvent{};
        service.hook = plat_poll_hook_add(poll_hook, nullptr);
    }
    reprogram();
    return SOS_TIMER_OK;
}

void sos_timer_shutdown() {
    if (!service.running) return;
    if (service.hook >= 0) plat_poll_hook_remove(service.hook);
    service = TimerService{};
}

bool sos_timer_running() {
    return service.running;
}

int sos_timer_event_register(uint32_t rate, void (*fn)(), int* handle) {
    if (fn == nullptr || handle == nullptr) return SOS_TIMER_ERR_BAD_ARGUMENT;
    if (!service.running) return SOS_TIMER_ERR_NOT_STARTED;
    if (rate == 0 || rate > SOS_TIMER_INPUT_HZ) return SOS_TIMER_ERR_BAD_RATE;
    for (int i = 0; i < SOS_TIMER_MAX_EVENTS; ++i) {
        TimerEvent& e = service.events[i];
        if (e.active) continue;
        e.active = true;
        e.rate = rate;
        e.fn = fn;
        e.start_us = plat_ticks_us();
        e.runs = 0;
        *handle = i;
        reprogram();
        return SOS_TIMER_OK;
    }
    return SOS_TIMER_ERR_FULL;
}

void sos_timer_event_remove(int handle) {
    if (handle < 0 || handle >= SOS_TIMER_MAX_EVENTS) return;
    if (!service.events[handle].active) return;
    service.events[handle] = TimerEvent{};
    if (service.running) reprogram();
}

void sos_timer_run_due() {
    if (!service.running) return;
    uint64_t now = plat_ticks_us();
    for (int i = 0; i < SOS_TIMER_MAX_EVENTS; ++i) {
        // An event may remove itself or others, or register new ones; look
        // at the slot afresh before every call.
        for (;;) {
            TimerEvent& e = service.events[i];
            if (!e.active || now < e.start_us) break;
            uint64_t due = scale_us(now - e.start_us, e.rate);
            if (e.runs >= due) break;
            ++e.runs;
            e.fn();
            if (!service.running) return;
        }
    }
}

uint32_t sos_timer_period() {
    return service.running ? service.period : 65536;
}

uint32_t sos_timer_interrupt_count() {
    if (!service.running) return 0;
    return static_cast<uint32_t>(counts_since_period_start() / service.period);
}

uint32_t sos_timer_channel0_count() {
    if (!service.running) return 65536;
    return service.period - static_cast<uint32_t>(counts_since_period_start() % service.period);
}
