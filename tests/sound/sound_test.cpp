#include "sound/sound.h"

#include <cstdlib>

#include "core/fixed.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "platform/process.h"
#include "platform/sos_timer.h"
#include "sound/voice_queue.h"
#include "tests/sound/sound_fixture.h"
#include "world/model_group.h"
#include "world/region.h"

namespace {

using namespace sound_test;

class Sound : public SoundTest {
   protected:
    void SetUp() override {
        SoundTest::SetUp();
        for (CraftRecord& c : craft_table) reset(c);
        space = Region{};
        planet = Region{};
        planet.surface = 1;
    }
    void TearDown() override {
        for (CraftRecord& c : craft_table) reset(c);
        SoundTest::TearDown();
    }
    static void reset(CraftRecord& c) {
        c.position = {0, 0, 0};
        c.velocity = {0, 0, 0};
        c.region = nullptr;
        c.static_link = nullptr;
        c.boost = c.boost_bits = c.drive_running = 0;
        c.group = nullptr;
    }
    // A source placed in space: an object without a region is the lost-region
    // fault.
    WorldObject at(int32_t x, int32_t y, int32_t z) {
        WorldObject o{};
        o.flags = OBJ_DYNAMIC;
        o.position = {x, y, z};
        o.region = &space;
        return o;
    }
    static int effect_channels_busy() {
        int n = 0;
        for (int i = SOUND_CHANNEL_FIRST_EFFECT; i < SOUND_CHANNELS; ++i)
            n += channel(i).handle >= 0;
        return n;
    }
    static uint32_t level(int32_t v) { return (uint32_t(v) << 16) | uint32_t(v); }
    // The capital ship in space with its drive running, commanded.
    CraftRecord& command_capital_ship() {
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        ship.is_capital_ship = 1;
        ship.region = &space;
        ship.drive_running = 1;
        commanded_craft = &ship;
        return ship;
    }
    static int loaded_slots() {
        int n = 0;
        for (const SoundSample& s : sound_cache) n += (s.flags & SAMPLE_LOADED) != 0;
        return n;
    }
    Region space, planet;
};

TEST_F(Sound, InitLoadsTheSixEffectsAndCountsTicks) {
    const long locks = plat_mem_lock_balance();
    start();
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) {
        ASSERT_EQ(effect_slots[i], i);
        EXPECT_STREQ(sound_cache[i].name, sound_effect_names[i]);
        EXPECT_EQ(sound_cache[i].flags, SAMPLE_PERMANENT | SAMPLE_LOADED);
    }
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        EXPECT_EQ(channel(i).handle, SOUND_HANDLE_FREE);
        EXPECT_EQ(channel(i).kit_record, &sound_kit_records[i]);
    }
    EXPECT_EQ(SOUND_TICK_RATE, 157u);
    const int32_t ticks = sound_tick_count;
    plat_advance_ms(1000);
    sos_timer_run_due();
    EXPECT_EQ(sound_tick_count - ticks, 157);

    sound_play("S00.WAV", nullptr, nullptr, 0x7FFF7FFF);
    sound_queue_voice("V1.WAV", 0);
    sound_shutdown();
    EXPECT_EQ(sound_effects_on, 0);
    EXPECT_EQ(sound_open, 0);
    EXPECT_EQ(voice_queue, nullptr);
    EXPECT_EQ(loaded_slots(), 0);
    EXPECT_EQ(plat_mem_lock_balance(), locks);
    EXPECT_FALSE(sos_timer_running());
    sound_shutdown();  // once
    // And it comes up again.
    sound_init();
    EXPECT_EQ(sound_effects_on, 1);
}

TEST_F(Sound, EffectsOffDoesNothing) {
    setup_options[SETUP_SOUNDS] = 0;
    write_data();
    sound_init();
    EXPECT_EQ(sound_open, 1);
    EXPECT_EQ(sound_effects_on, 0);
    WorldObject o = at(0, 0, 0);
    EXPECT_EQ(sound_play("S00.WAV", nullptr, &o, 0), -1);
    sound_play_effect(0, &o);
    sound_queue_voice("V1.WAV", 100);
    sound_update(identity());
    EXPECT_EQ(voice_queue, nullptr);
    EXPECT_EQ(voices_playing(), 0);
    EXPECT_EQ(loaded_slots(), 0);
}

TEST_F(Sound, NinthEffectFindsNoChannel) {
    start();
    sound_update(identity());
    WorldObject o = at(100, 0, 0);
    for (int i = 0; i < 9; ++i) sound_play_effect(effect_slots[i % 6], &o);
    EXPECT_EQ(effect_channels_busy(), 8);
    EXPECT_EQ(voices_playing(), 8);
    EXPECT_EQ(sound_play("S00.WAV", nullptr, nullptr, 0x7FFF7FFF), -1);
    // One ends; the next effect takes its channel.
    end_sample(6);
    sound_update(identity());
    EXPECT_EQ(channel(6).handle, SOUND_HANDLE_FREE);
    sound_play_effect(effect_slots[0], &o);
    EXPECT_GE(channel(6).handle, 0);
    EXPECT_EQ(channel(6).sample, &sound_cache[effect_slots[0]]);
}

TEST_F(Sound, PositionalVolumeAndPan) {
    start();
    // The source stands at the origin and the listener's translation puts it
    // where the case wants it, exactly.
    struct Case {
        const char* what;
        Vec3 rel;  // the source in listener coordinates
        int32_t volume;
        uint32_t pan_low, pan_high;  // the pan lies in this range
    } cases[] = {
        {"at the listener", {0, 0, 0}, 0x3FFF, 0x8000, 0x8000},
        {"left", {-10000, 0, 0}, 0x3FFF - 32 * 100, 0, 0x0100},
        {"right", {10000, 0, 0}, 0x3FFF - 32 * 100, 0xFF00, 0xFFFF},
        {"ahead", {0, 40000, 0}, 0x3FFF - 32 * 200, 0x8000, 0x8000},
        {"half left above", {-10000, 0, 10000}, 0x3FFF - 32 * 118, 0x2000, 0x3000},
        {"at the edge of range", {0, 0, SOUND_EFFECT_RANGE}, 0x3FFF - 32 * 404, 0x8000, 0x8000},
    };
    WorldObject o = at(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix34 listener = identity();
        mat_set_column(listener, 3, c.rel.x, c.rel.y, c.rel.z);
        sound_update(listener);
        sound_play_effect(effect_slots[1], &o);
        ASSERT_GE(channel(4).handle, 0);
        const AudioVoice& v = voice(channel(4).handle);
        EXPECT_EQ(v.volume, level(c.volume));
        EXPECT_GE(v.pan, c.pan_low);
        EXPECT_LE(v.pan, c.pan_high);
        sound_stop_all();
    }
    // One unit farther it is not played.
    Matrix34 far = identity();
    mat_set_column(far, 3, 0, 0, SOUND_EFFECT_RANGE + 1);
    sound_update(far);
    sound_play_effect(effect_slots[1], &o);
    EXPECT_EQ(sound_play("S00.WAV", nullptr, &o, 0), -1);
    EXPECT_EQ(effect_channels_busy(), 0);

    // Moving away: the volume follows every frame, silent from 262144 on
    // (the identity's rotation takes 4 units off these distances).
    sound_update(identity());
    sound_play_effect(effect_slots[1], &o);
    o.position = {262144, 0, 0};
    sound_update(identity());
    EXPECT_EQ(voice(channel(4).handle).volume, level(0x3FFF - 32 * 511));
    o.position = {262148, 0, 0};
    sound_update(identity());
    EXPECT_EQ(voice(channel(4).handle).volume, 0u);
    // Forgotten, it plays on where it was.
    sound_forget_object(&o);
    EXPECT_EQ(channel(4).source, nullptr);
    o.position = {0, 0, 0};
    sound_update(identity());
    EXPECT_GE(channel(4).handle, 0);
    EXPECT_EQ(voice(channel(4).handle).volume, 0u);
}

TEST_F(Sound, LeftAndRightAsHeard) {
    start();
    WorldObject o = at(0, 0, 0);
    for (int32_t side : {-10000, 10000}) {
        SCOPED_TRACE(side);
        Matrix34 listener = identity();
        mat_set_column(listener, 3, side, 0, 0);
        sound_update(listener);
        plat_poll();
        plat_audio_capture_clear();
        sound_play_effect(effect_slots[0], &o);
        plat_advance_ms(20);
        plat_poll();
        size_t n = 0;
        const int16_t* frames = plat_audio_captured(&n);
        ASSERT_GT(n, 100u);
        int64_t left = 0, right = 0;
        for (size_t i = 0; i < n; ++i) {
            left += std::abs(frames[2 * i]);
            right += std::abs(frames[2 * i + 1]);
        }
        if (side < 0) {
            EXPECT_GT(left, 10 * right);
        } else {
            EXPECT_GT(right, 10 * left);
        }
        sound_stop_all();
    }
}

TEST_F(Sound, UnplacedEffectsAndTheTacticalScope) {
    start();
    sound_update(identity());
    // Unplaced, an effect is heard at the near volume, centred.
    sound_play_effect(effect_slots[3], nullptr);
    ASSERT_GE(channel(4).handle, 0);
    EXPECT_EQ(voice(channel(4).handle).volume, level(SOUND_VOLUME_NEAR));
    EXPECT_EQ(voice(channel(4).handle).pan, uint32_t(AUDIO_PAN_CENTRE));
    // Nothing while the tactical scope shows a region.
    Region shown{};
    scope_region = &shown;
    sound_play_effect(effect_slots[2], nullptr);
    EXPECT_EQ(effect_channels_busy(), 1);
    // A slot that holds nothing plays nothing and keeps no channel.
    scope_region = nullptr;
    sound_play_effect(SOUND_CACHE_SLOTS - 1, nullptr);
    sound_play_effect(-1, nullptr);
    EXPECT_EQ(effect_channels_busy(), 1);
}

TEST_F(Sound, VolumeWords) {
    start();
    sound_update(identity());
    const int32_t h = sound_play("S01.WAV", nullptr, nullptr, 0x92345678);
    ASSERT_GE(h, 0);
    EXPECT_EQ(voice(h).volume, 0x92345678u & 0x7FFF7FFFu);
    EXPECT_EQ(voice(h).pan, uint32_t(AUDIO_PAN_CENTRE));
    EXPECT_EQ(voice(h).data, channel(4).sample->data);
    EXPECT_EQ(voice(h).rate, 11025u);
    // Following craft 3: its position, full volume.
    craft_table[3].position = {-20000, 0, 0};
    craft_table[3].region = &space;
    const int32_t c = sound_play("S02.WAV", nullptr, nullptr, SOUND_VOLUME_CRAFT + 3);
    ASSERT_GE(c, 0);
    EXPECT_EQ(channel(5).source, &craft_table[3]);
    EXPECT_EQ(voice(c).volume, level(SOUND_VOLUME_NEAR));
    EXPECT_LT(voice(c).pan, 0x100u);
    craft_table[3].position = {20000, 0, 0};
    sound_update(identity());
    EXPECT_GT(voice(c).pan, 0xFF00u);
}

TEST_F(Sound, FollowOnPiecesAndFailedStarts) {
    start();
    sound_update(identity());
    // A sample that does not exist leaves its channel free.
    EXPECT_EQ(sound_play("NOSUCH.WAV", "S02.WAV", nullptr, 0x7FFF7FFF), -1);
    EXPECT_EQ(channel(4).handle, SOUND_HANDLE_FREE);
    EXPECT_STREQ(channel(4).follow_on, "");

    ASSERT_GE(sound_play("S01.WAV", "S02.WAV", nullptr, 0x7FFF7FFF), 0);
    EXPECT_STREQ(channel(4).follow_on, "S02.WAV");
    const int base = loaded_slots();
    end_sample(4);
    sound_update(identity());
    EXPECT_GE(channel(4).handle, 0);
    EXPECT_STREQ(sample_name(4), "S02.WAV");
    EXPECT_STREQ(channel(4).follow_on, "");
    EXPECT_EQ(loaded_slots(), base);  // S01 went, S02 came
    end_sample(4);
    sound_update(identity());
    EXPECT_EQ(channel(4).handle, SOUND_HANDLE_FREE);
    EXPECT_EQ(loaded_slots(), SOUND_EFFECT_SLOTS);
    // A stopped channel forgets its follow-on piece.
    sound_play("S01.WAV", "S02.WAV", nullptr, 0x7FFF7FFF);
    sound_stop_all();
    sound_play("S03.WAV", nullptr, nullptr, 0x7FFF7FFF);
    end_sample(4);
    sound_update(identity());
    EXPECT_EQ(channel(4).handle, SOUND_HANDLE_FREE);
}

TEST_F(Sound, AReusedHandleFinishesTheChannelThatHeldIt) {
    start();
    sound_update(identity());
    const int32_t h = sound_play("S01.WAV", nullptr, nullptr, 0x7FFF7FFF);
    ASSERT_GE(h, 0);
    end_sample(4);  // ended, not yet noticed
    const int32_t again = sound_play("S02.WAV", nullptr, nullptr, 0x7FFF7FFF);
    EXPECT_EQ(again, h);
    EXPECT_EQ(channel(5).handle, h);
    EXPECT_EQ(channel(4).handle, SOUND_HANDLE_FREE);
    EXPECT_EQ(sound_cache_find("S01.WAV"), nullptr);
}

TEST_F(Sound, VoiceQueueOrderAndExpiry) {
    start();
    sound_update(identity());
    static const char* const v1 = "V1.WAV";
    static const char* const v2 = "V2.WAV";
    static const char* const v3 = "V3.WAV";
    world_minutes = 100;
    sound_queue_voice(v1, 50);  // tail, until 150
    sound_queue_voice(v2, 10);  // tail, until 110
    sound_queue_voice(v3, 0);   // no lifetime: the head
    sound_queue_voice(v1, 80);  // the same pointer: only a later expiry
    char copy[] = "V1.WAV";
    sound_queue_voice(copy, 5);  // equal text, another pointer: its own entry
    int n = 0;
    for (VoiceEntry* e = voice_queue; e; e = e->next) ++n;
    ASSERT_EQ(n, 4);
    EXPECT_EQ(voice_queue->name, v3);
    EXPECT_EQ(voice_queue->next->expiry, 180);
    std::strcpy(copy, "XX");  // the queue kept its own text

    // Voices play one at a time on channel 0, at the voice volume.
    std::vector<std::string> played;
    auto step = [&] {
        sound_update(identity());
        if (channel(0).handle >= 0) {
            played.push_back(sample_name(0));
            EXPECT_EQ(voice(channel(0).handle).volume, SOUND_VOLUME_VOICE);
            end_sample(0);
            sound_update(identity());
        }
    };
    step();               // V3
    world_minutes = 120;  // V2 has passed
    step();               // V1
    step();               // V2 dropped, the copy of V1 passed too: nothing
    step();
    EXPECT_EQ(played, (std::vector<std::string>{"V3.WAV", "V1.WAV"}));
    EXPECT_EQ(voice_queue, nullptr);

    // A voice the library lacks does not hold up the ones behind it.
    sound_queue_voice("NOSUCH.WAV", 0);
    sound_queue_voice(v2, 10);
    sound_update(identity());
    EXPECT_STREQ(sample_name(0), "V2.WAV");
    EXPECT_EQ(voice_queue, nullptr);
    // While channel 0 plays, the queue waits; at the expiry minute it still plays.
    sound_queue_voice(v3, 10);
    world_minutes = 130;
    sound_update(identity());
    EXPECT_STREQ(sample_name(0), "V2.WAV");
    end_sample(0);
    sound_update(identity());
    sound_update(identity());
    EXPECT_STREQ(sample_name(0), "V3.WAV");
}

TEST_F(Sound, VoicesThatCanNeverPlayDoNotHoldUpTheQueue) {
    // A sample of a width the kit refuses, queued without a lifetime ahead
    // of a good one: it is dropped and the good one plays.
    sounds.push_back(
        {"BADBITS.WAV", databuild::wav_build(std::vector<uint8_t>(300, 0x80), 12, 1, 11025)});
    start();
    sound_update(identity());
    sound_queue_voice("V1.WAV", 0);
    sound_queue_voice("BADBITS.WAV", 0);  // no lifetime: the head
    sound_update(identity());
    EXPECT_STREQ(sample_name(0), "V1.WAV");
    EXPECT_EQ(voice_queue, nullptr);
    end_sample(0);
    sound_update(identity());

    // Every voice of the kit busy: the entry waits, and plays once one ends.
    AudioStartSample busy{};
    busy.data = sound_cache[effect_slots[0]].data;
    busy.length = uint32_t(sound_cache[effect_slots[0]].length);
    busy.rate = 11025;
    busy.bits = 8;
    busy.channels = 1;
    busy.loop_count = AUDIO_LOOP_ENDLESS;
    std::vector<int> taken;
    for (int h; (h = audio_sample_start(sound_digital_driver, &busy)) >= 0;) taken.push_back(h);
    sound_queue_voice("V2.WAV", 0);
    sound_update(identity());
    EXPECT_EQ(channel(0).handle, SOUND_HANDLE_FREE);
    ASSERT_NE(voice_queue, nullptr);
    audio_sample_stop(sound_digital_driver, taken.back());
    sound_update(identity());
    EXPECT_STREQ(sample_name(0), "V2.WAV");
    EXPECT_EQ(voice_queue, nullptr);
    for (int h : taken) audio_sample_stop(sound_digital_driver, h);
}

TEST_F(Sound, WithoutADigitalDriverVoicesAreNotKept) {
    write_data(false);
    dir.write("hmiset.cfg", hmiset_text("-1", "0xE101"));
    sound_init();
    ASSERT_EQ(sound_effects_on, 1);
    ASSERT_EQ(sound_digital_driver, -1);
    for (int i = 0; i < 3; ++i) sound_queue_voice("V1.WAV", 0);
    sound_update(identity());
    EXPECT_EQ(voice_queue, nullptr);
    EXPECT_EQ(channel(0).handle, SOUND_HANDLE_FREE);
}

TEST_F(Sound, ChatterOnTheBridgeWithoutLeaks) {
    start();
    commanded_craft = &craft_table[CRAFT_CAPITAL_SHIP];
    view_kind = VIEW_BRIDGE;
    auto is_chatter = [](const char* name) {
        for (const char* c : sound_chatter_names)
            if (std::strcmp(c, name) == 0) return true;
        return false;
    };
    sound_update(identity());
    ASSERT_GE(channel(3).handle, 0);
    EXPECT_TRUE(is_chatter(sample_name(3)));
    EXPECT_EQ(voice(channel(3).handle).volume, SOUND_VOLUME_CHATTER);
    EXPECT_EQ(channel(3).follow_on[0], 0);
    sound_update(identity());
    ASSERT_TRUE(is_chatter(channel(3).follow_on));
    // The next piece waits in the cache, held.
    const SoundSample* next = sound_cache_find(channel(3).follow_on);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->flags & SAMPLE_HELD);
    for (int piece = 0; piece < 12; ++piece) {
        const std::string expect = channel(3).follow_on;
        end_sample(3);
        sound_update(identity());
        EXPECT_EQ(sample_name(3), expect);
        sound_update(identity());
    }
    // Leaving the bridge view: the piece fades to nothing, no next piece.
    view_kind = VIEW_EXTERNAL;
    sound_update(identity());
    EXPECT_EQ(voice(channel(3).handle).volume, 0u);
    EXPECT_EQ(channel(3).follow_on[0], 0);
    end_sample(3);
    sound_update(identity());
    EXPECT_EQ(channel(3).handle, SOUND_HANDLE_FREE);
    EXPECT_EQ(loaded_slots(), SOUND_EFFECT_SLOTS);
}

TEST_F(Sound, ShipLoops) {
    start();
    sound_update(identity());
    CraftRecord& ship = command_capital_ship();
    ship.velocity = {0x8000, 0, 0};
    sound_update_ship_loops(&ship);
    ASSERT_GE(channel(1).handle, 0);
    EXPECT_STREQ(sample_name(1), "SBENGINE.WAV");
    EXPECT_EQ(voice(channel(1).handle).rate, 11025u);  // the capital ship's note never changes
    EXPECT_EQ(voice(channel(1).handle).loops_left, AUDIO_LOOP_ENDLESS);
    EXPECT_EQ(channel(1).source, &ship);
    // Inside the ship the engine is a quarter of its volume.
    EXPECT_EQ(voice(channel(1).handle).volume, level(SOUND_VOLUME_NEAR / 4));
    camera_external = 1;
    sound_update(identity());
    EXPECT_EQ(voice(channel(1).handle).volume, level(SOUND_VOLUME_NEAR));
    EXPECT_EQ(channel(2).handle, SOUND_HANDLE_FREE);

    // Afterburner on, off, and on through the retro bit.
    ship.boost = 1;
    sound_update_ship_loops(&ship);
    ASSERT_GE(channel(2).handle, 0);
    const int32_t burner = channel(2).handle;
    EXPECT_STREQ(sample_name(2), "SBENGINE.WAV");
    EXPECT_EQ(voice(burner).rate, 4000u);
    EXPECT_EQ(voice(burner).volume, uint32_t(AUDIO_VOLUME_FULL));
    EXPECT_EQ(voice(burner).loops_left, AUDIO_LOOP_ENDLESS);
    ship.boost = 0;
    sound_update_ship_loops(&ship);
    EXPECT_EQ(channel(2).handle, SOUND_HANDLE_FREE);
    ship.boost_bits = 2;  // the forward latch alone is no R/R
    sound_update_ship_loops(&ship);
    EXPECT_EQ(channel(2).handle, SOUND_HANDLE_FREE);
    ship.boost_bits = 1;  // R/R
    sound_update_ship_loops(&ship);
    EXPECT_GE(channel(2).handle, 0);
    // A change of region with the afterburner on keeps the one loop.
    const int32_t kept = channel(2).handle;
    ship.region = &planet;
    sound_update_ship_loops(&ship);
    sound_update_ship_loops(&ship);
    EXPECT_EQ(channel(2).handle, kept);
    int burners = 0;
    for (int i = 0; i < AUDIO_VOICES; ++i)
        burners += audio_voice_table()[i].in_use && audio_voice_table()[i].rate == 4000;
    EXPECT_EQ(burners, 1);

    // An interceptor: its ambience, after one call that ends the old loop.
    CraftRecord& ic = craft_table[1];
    ic.region = &space;
    ic.drive_running = 1;
    ic.velocity = {0x8000, 0, 0};
    commanded_craft = &ic;
    sound_update_ship_loops(&ic);
    EXPECT_EQ(channel(1).handle, SOUND_HANDLE_FREE);
    sound_update_ship_loops(&ic);
    ASSERT_GE(channel(1).handle, 0);
    EXPECT_STREQ(sample_name(1), "I-SPACE.WAV");
    // Its note rises with its speed.
    EXPECT_EQ(voice(channel(1).handle).rate, uint32_t(4000 + 0x8000 * 0x8000 / 0x3FFFFFF));
    ic.velocity = {0x7FFFFF, 0, 0};
    sound_update(identity());
    EXPECT_EQ(voice(channel(1).handle).rate, 32000u);
    ic.velocity = {0, 0, 0};
    sound_update(identity());
    EXPECT_EQ(voice(channel(1).handle).rate, 4000u);
    // A craft standing for a static instance keeps its note.
    WorldObject instance{};
    ic.static_link = &instance;
    ic.velocity = {0x8000, 0, 0};
    sound_update(identity());
    EXPECT_EQ(voice(channel(1).handle).rate, 4000u);
    ic.static_link = nullptr;
    ic.region = &planet;
    sound_update_ship_loops(&ic);
    sound_update_ship_loops(&ic);
    EXPECT_STREQ(sample_name(1), "I-PLANET.WAV");
    // Engines off: silence on channel 1.
    ic.drive_running = 0;
    sound_update_ship_loops(&ic);
    sound_update_ship_loops(&ic);
    EXPECT_EQ(channel(1).handle, SOUND_HANDLE_FREE);
}

TEST_F(Sound, StopAllMuteAndMarks) {
    start();
    sound_update(identity());
    CraftRecord& ship = command_capital_ship();
    ship.boost = 1;
    sound_update_ship_loops(&ship);
    ModelGroup group{};
    WorldObject o = at(10, 0, 0);
    o.group = &group;
    sound_play_effect(effect_slots[0], &o);
    sound_play("S05.WAV", "S06.WAV", &o, 0);
    sound_queue_voice("V1.WAV", 0);
    sound_update(identity());
    EXPECT_EQ(voices_playing(), 6);  // voice, engine, afterburner, chatter, two effects

    sound_mark_sources();
    EXPECT_EQ(group.flags, GROUP_CACHED);
    sound_mute_all_but_voice();
    for (int i = 1; i < 6; ++i) EXPECT_EQ(voice(channel(i).handle).volume, 0u) << i;
    EXPECT_EQ(voice(channel(0).handle).volume, SOUND_VOLUME_VOICE);

    sound_stop_all();
    EXPECT_EQ(voices_playing(), 0);
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        EXPECT_EQ(channel(i).handle, SOUND_HANDLE_FREE) << i;
        EXPECT_EQ(channel(i).source, nullptr) << i;
        EXPECT_EQ(channel(i).kit_record->lock_count, 0) << i;
    }
    EXPECT_EQ(loaded_slots(), SOUND_EFFECT_SLOTS);
    EXPECT_EQ(sound_last_boost, -1);
    EXPECT_EQ(sound_last_engine, -1);
    EXPECT_EQ(sound_last_capital, -1);
    EXPECT_EQ(sound_last_surface, -1);
    // The loops come back at the next call.
    sound_update_ship_loops(&ship);
    EXPECT_GE(channel(1).handle, 0);
    EXPECT_GE(channel(2).handle, 0);
}

TEST_F(Sound, DebugListDrawsBothLists) {
    start();
    hires = 0;
    init_graph_mode();
    clear_back_buffer(0);
    sound_play("S01.WAV", nullptr, nullptr, 0x7FFF7FFF);
    sound_debug_list();
    auto lit = [](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (row_table[y][x] == 15) return true;
        return false;
    };
    EXPECT_TRUE(lit(0, 40, 0, 5));                   // "#00 LVL:..."
    EXPECT_TRUE(lit(0, 40, 6 * 11, 6 * 11 + 5));     // the twelfth channel
    EXPECT_TRUE(lit(280, 320, 0, 5));                // the first cache slot, at the right
    EXPECT_TRUE(lit(280, 320, 6 * 23, 6 * 23 + 5));  // the 24th
    EXPECT_FALSE(lit(0, 320, 6 * 24, 200));
}

}  // namespace
