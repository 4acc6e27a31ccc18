#include <gtest/gtest.h>

#include "platform/log/log.h"

// Tests keep the log on (for failures to explain themselves) but quiet.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::log::setQuiet(true);
  engine::log::setCapturing(true);
  return RUN_ALL_TESTS();
}
