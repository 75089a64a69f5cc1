// The defaults that a run starts from, as the settings table gives them.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/settings.h"

namespace orrery {
namespace {

TEST(SettingsTable, DefaultsAreTheTablesOwn) {
  const Settings settings;
  EXPECT_EQ(settings.printer, "lpt1.txt");
  EXPECT_EQ(settings.printer_timeout_ms, 10'000);
  EXPECT_EQ(settings.volume, 50);
  EXPECT_EQ(settings.display, Display::automatic);
  EXPECT_EQ(settings.sound.way, SoundWay::automatic);
  EXPECT_EQ(settings.colours, Colours::automatic);
  EXPECT_EQ(settings.graphics, Graphics::automatic);
  EXPECT_EQ(settings.aspect, Aspect::square);
}

}  // namespace
}  // namespace orrery
