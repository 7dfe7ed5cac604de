// The haptics service's recording stand-in: what was asked for, when, and nothing while disabled.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Haptics.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

// With the device switched off, results do not depend on the machine, and pulses are still
// recorded.
HapticsSettings standIn() {
    HapticsSettings s;
    s.useDevice = false;
    return s;
}

}  // namespace

class HapticsTest : public test::EngineTest {
  protected:
    Haptics& haptics = engine.addService<Haptics>(standIn());
};

TEST_F(HapticsTest, RecordsEachPulseWithItsKindAndGameTime) {
    // False only says that no device was opened. Pulses are accepted and recorded all the same.
    EXPECT_FALSE(haptics.initialise());
    EXPECT_EQ(haptics.device(), HapticDevice::None);
    frames(6);
    haptics.pulse(HapticKind::LightImpact);
    // Frames last 1/60 s and the clock runs on from the first pulse, so the next two both fall at
    // (6 + 30) / 60 = 0.6 s.
    frames(30);
    // The second argument is the vibration fallback, which is on when left out.
    haptics.pulse(HapticKind::Success, false);
    haptics.pulse(HapticKind::Failure);

    const auto& p = haptics.pulses();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, HapticKind::LightImpact);
    EXPECT_NEAR(p[0].time, 6.0 / 60, 1e-6);
    EXPECT_TRUE(p[0].fallbackToVibration);
    EXPECT_EQ(p[1].kind, HapticKind::Success);
    EXPECT_NEAR(p[1].time, 36.0 / 60, 1e-6);
    EXPECT_FALSE(p[1].fallbackToVibration);
    EXPECT_EQ(p[2].kind, HapticKind::Failure);
    EXPECT_EQ(hapticKindName(p[2].kind), "Failure");
    const auto dump = haptics.dump();
    EXPECT_EQ(dump["device"], "none");
    EXPECT_EQ(dump["pulses"][1]["kind"], "Success");
    EXPECT_EQ(dump["pulses"].size(), 3u);
}

TEST_F(HapticsTest, DisabledPulsesLeaveNoTrace) {
    haptics.setEnabled(false);
    haptics.pulse(HapticKind::HeavyImpact);
    EXPECT_TRUE(haptics.pulses().empty());
    // Enabling again must not bring back the earlier pulse: it was dropped, not queued, so only
    // the new one is found.
    haptics.setEnabled(true);
    haptics.pulse(HapticKind::MediumImpact);
    ASSERT_EQ(haptics.pulses().size(), 1u);
    EXPECT_EQ(haptics.pulses()[0].kind, HapticKind::MediumImpact);
}

TEST_F(HapticsTest, TheRecordKeepsTheNewestPulses) {
    HapticsSettings s = standIn();
    // With room for 4 of the ten pulses, numbers 6 to 9 remain. Only number 9 is a Success, so
    // finding it last shows that the oldest entries were the ones discarded.
    s.recordLimit = 4;
    Haptics small(s);
    for (int i = 0; i < 10; ++i) small.pulse(i == 9 ? HapticKind::Success : HapticKind::LightImpact);
    ASSERT_EQ(small.pulses().size(), 4u);
    EXPECT_EQ(small.pulses().back().kind, HapticKind::Success);
}

// Whatever this machine has (usually nothing), opening, pulsing and closing never fail.
TEST(HapticsDevice, InitialiseAndReleaseAreSafeWithOrWithoutADevice) {
    Engine engine(test::testConfig());
    Haptics& haptics = engine.addService<Haptics>();
    const bool opened = haptics.initialise();
    EXPECT_EQ(opened, haptics.device() != HapticDevice::None);
    haptics.pulse(HapticKind::Success);
    haptics.pulse(HapticKind::LightImpact, false);
    // Must come before release, so that the second step falls due while a device may still be
    // open.
    engine.frame(0.2f);  // the second step of Success falls due
    haptics.release();
    // Releasing twice must do no harm.
    haptics.release();
    EXPECT_EQ(haptics.device(), HapticDevice::None);
    haptics.pulse(HapticKind::LightImpact);
    // Two pulses before the release and one after it: recording goes on without a device.
    EXPECT_EQ(haptics.pulses().size(), 3u);
    EXPECT_FALSE(haptics.initialise() && haptics.device() == HapticDevice::None);
    EXPECT_FALSE(Haptics::platform().empty());
}
