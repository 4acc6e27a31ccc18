#pragma once
// Arcs at the screen's edge pointing to whatever struck the player
// ("DamageArcs" 1): straight ahead at the top, behind at the bottom. Each
// arc fades out over kSeconds of game time. Fed by GameController's
// playerStruck, so every striker that goes through the damage path shows.

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

// Degrees clockwise from the view's flat forward to `from`, as seen from
// `eye` looking along `forward` (up and down left out): 0 ahead, 90 to the
// right, 180 behind; -180..180.
float strikeBearing(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 from);

// The point of the screen's edge ring at `bearing` degrees, in GUI pixels.
engine::Vec2 edgePoint(float bearing, engine::Vec2 screenSize);

class DamageArcs : public engine::Component {
  ENGINE_COMPONENT(DamageArcs, engine::Component)

  static constexpr float kSeconds = 1.5f;      // game time an arc shows
  static constexpr float kHalfSpread = 22;     // degrees each side of the bearing
  static constexpr int kDots = 15;             // quads along one arc
  static constexpr float kDotPixels = 0.03f;   // side of one quad, screen heights
  static constexpr std::size_t kMaxArcs = 8;   // oldest dropped beyond this

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;

  std::size_t shown() const { return arcs_.size(); }

 private:
  struct Arc {
    engine::Vec3 from;
    double since;  // game time it struck
  };
  void struck(const engine::Vec3& from);
  void drawArc(const Arc& arc, engine::Vec3 eye, engine::Vec3 forward, double now) const;

  bool on_ = false;
  std::vector<Arc> arcs_;
};
