#pragma once
// Where a zombie strikes from when the player's view is known: in front of
// the main camera, within a level view's width, far enough that its top
// shows above the view's bottom edge (a dog bites from where it is seen),
// and never nearer than kClearance, so no striker reaches into the camera.
// The camera's pitch is left out: looking up or down is the player's choice.

#include <optional>

#include "platform/core/math.h"

struct StrikeView {
  static constexpr float kClearance = 1.6f;    // scene units from the eye, on the ground plane: a struck arm stays clear
  static constexpr float kFarthest = 3.3f;     // a strike must still land (within 4 of the target)
  static constexpr float kShowTop = 0.5f;      // scene units of the striker's top that must show (a dog's head and back)
  static constexpr float kSideFraction = 0.6f; // of the view's half width, each side
  static constexpr float kTolerance = 0.25f;   // scene units of slack in reaching the place

  engine::Vec3 eye{0};
  engine::Vec3 forward{0, 0, 1};  // flat, unit
  engine::Vec3 right{1, 0, 0};    // flat, unit
  float tanHalfHeight = 0.36f;
  float tanHalfWidth = 0.64f;

  // The main camera's view; nothing without one.
  static std::optional<StrikeView> ofMainCamera();

  // How far in front a striker whose top is at height `topY` stands.
  float distanceFor(float topY) const;
  // Whether a striker standing at `feet` with its top at `topY` is there.
  bool shows(const engine::Vec3& feet, float topY) const;
  // Where such a striker walks to get there: its place in front, on its own
  // side of the view, or first round the player when it is behind.
  engine::Vec3 placeFor(const engine::Vec3& feet, float topY) const;
};
