/*
 * Checks that two tones issued one after the other are recorded in order, and that the platform
 * clock advances by both durations together.
 */
#include "platform/tone.h"

#include <gtest/gtest.h>

#include "platform/timer.h"

namespace {

TEST(Tone, RecordedAndWaitedOut) {
    plat_tones_clear();
    const uint32_t start = plat_ticks_ms();
    plat_tone(500, 20);
    plat_tone(300, 20);
    ASSERT_EQ(plat_tones().size(), 2u);
    EXPECT_EQ(plat_tones()[0].frequency_hz, 500);
    EXPECT_EQ(plat_tones()[1].ms, 20);
    EXPECT_GE(plat_ticks_ms() - start, 40u);  // the virtual clock ran through both
}

}  // namespace
