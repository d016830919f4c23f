// The render-stage profiler: on every clock tick (about 18.2 a second) it
// counts the stage of frame drawing that is running (the flight deck draws
// the shares: flight/profiler_draw.h).
#pragma once
#include <cstdint>

constexpr int PROFILE_STAGE_COUNT = 21;

// The stage now running, set by the drawing code around each of its steps.
enum RenderStage : int16_t {
    RENDER_STAGE_OTHER = 0,
    RENDER_STAGE_CMAP,
    RENDER_STAGE_AMAP,
    RENDER_STAGE_TMAP,
    RENDER_STAGE_FILLS,
    RENDER_STAGE_FILLG,
    RENDER_STAGE_FILLM,
    RENDER_STAGE_FILLA,
    RENDER_STAGE_XFORM,
    RENDER_STAGE_DRAWGRP,
    RENDER_STAGE_HORIZON,
    RENDER_STAGE_STARS,
    RENDER_STAGE_DYNAMIC,
    RENDER_STAGE_DISPLAY,
    RENDER_STAGE_HUD,
    RENDER_STAGE_CLIP3D,
    RENDER_STAGE_TEXT,
    RENDER_STAGE_INTERPOLATE,
    RENDER_STAGE_CINTERPOLATE,
    RENDER_STAGE_DEPTH_SORT,
    RENDER_STAGE_PTE,
};
extern int16_t render_stage;
// Sets the stage for the life of the object and then restores the one
// before, as every drawing step does.
class StageScope {
   public:
    explicit StageScope(int16_t stage) : saved_(render_stage) { render_stage = stage; }
    ~StageScope() { render_stage = saved_; }
    StageScope(const StageScope&) = delete;
    StageScope& operator=(const StageScope&) = delete;

   private:
    int16_t saved_;
};
extern const char* const profile_stage_names[PROFILE_STAGE_COUNT];  // "OTHER" .. "PTE"

extern int32_t profile_enabled;  // switched on (the flight deck calls it profile_shown)
extern int32_t& profile_shown;
extern int32_t profile_paused;  // while set, ticks are not counted
extern int32_t profile_counters[PROFILE_STAGE_COUNT];

void profile_open();    // installs the clock tick when the profiler is on
void profile_close();   // switches it off and removes the tick
void profile_toggle();  // off, or on with the counters cleared
void profile_tick(void* user);
bool profile_tick_installed();
