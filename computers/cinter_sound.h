// Sounds of the computer screens: WAV samples from the resource libraries,
// kept locked in memory while loaded and played through the sound module's
// digital driver. Everything is silent while sound effects are off.
#pragma once
#include <cstdint>

#include "platform/audio_mixer.h"

// The mixer's start record, filled from the WAV header; lock_count counts
// the locks of the record and its data.
using SoundEffect = AudioStartSample;

// The framework's own effects.
extern SoundEffect sound_wipe, sound_click, sound_slide, sound_select, sound_transition,
    sound_transition_end;

// 1, or 0 (the effect empty) for a missing, non-RIFF, short or damaged file.
int32_t cinter_sound_load(int32_t library, const char* name, SoundEffect* effect);
// The voice; the same voice when the effect is already playing; -1 when
// silent (effects off, an empty effect); negative when the mixer refuses.
int32_t cinter_sound_play(SoundEffect* effect);
void cinter_sound_stop(int32_t voice);
int32_t cinter_sound_voice(const SoundEffect* effect);
// Stops its voices, unlocks and frees it.
void cinter_sound_free(SoundEffect* effect);
void cinter_sound_lock(SoundEffect* effect);
void cinter_sound_unlock(SoundEffect* effect);
