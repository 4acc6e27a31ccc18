#pragma once
// A world over tests/data/assets with a small rig to animate:
//   Body
//   └─ Arm
//      └─ Hand
// Test clips move "Arm" and "Arm/Hand"; a frame is 1/8 s so clip times are
// exact.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/world_fixture.h"
#include "platform/anim/anim.h"

namespace test {

class AnimTest : public WorldTest {
 protected:
  AnimTest() {
    arm.transform().setParent(&body.transform(), false);
    hand.transform().setParent(&arm.transform(), false);
  }

  // Steps frames of 1/8 s until `seconds` of real time have passed.
  void run(double seconds) { step(static_cast<int>(seconds / kEighth + 0.5), kEighth); }

  // Warning lines of the log since the fixture began that mention `text`.
  static int warningsAbout(std::string_view text) {
    int count = 0;
    const std::string& log = engine::log::captured();
    std::size_t lineStart = 0;
    while (lineStart < log.size()) {
      std::size_t lineEnd = log.find('\n', lineStart);
      if (lineEnd == std::string::npos) lineEnd = log.size();
      const std::string_view line(log.data() + lineStart, lineEnd - lineStart);
      if (line.starts_with("[warning]") && line.find(text) != std::string_view::npos) ++count;
      lineStart = lineEnd + 1;
    }
    return count;
  }
  static bool logged(std::string_view text) { return engine::log::captured().find(text) != std::string::npos; }

  float yawOf(const engine::GameObject& o) const { return o.transform().localEulerAngles().y; }

  engine::GameObject& body = world.createObject("Body");
  engine::GameObject& arm = world.createObject("Arm");
  engine::GameObject& hand = world.createObject("Hand");
};

}  // namespace test
