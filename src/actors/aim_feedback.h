#pragma once
// What tells the player where the gun points: the crosshair's colour, a
// crosshair drawn over a scene point, and the laser sight.

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace engine {
class LineRenderer;
}

// An enemy is in the centre line of sight: the crosshair shows red.
bool crosshairOverEnemy();

// Red while an enemy is in the centre line of sight, green over anything
// else, open sky included. The colour-blind mode ("CrosshairMode" 1) shows
// blue and orange instead, and over an enemy also changes the shape to
// `colourBlindSprite`.
class Camera_CrossAlerter : public engine::Component {
  ENGINE_COMPONENT(Camera_CrossAlerter, engine::Component)
  engine::Ref<engine::ui::Image> ref_crossHair;
  engine::SpriteAsset colourBlindSprite;  // the shape over an enemy in the colour-blind mode
  void Start() override;
  void Update() override;
  // What the crosshair shows since this frame's update: red (or, colour
  // blind, orange and crossed) over an enemy.
  bool showsEnemy() const { return showsEnemy_; }

 private:
  bool showsEnemy_ = false;
  bool colourBlind_ = false;      // read once a battle starts
  engine::SpriteAsset ownSprite_;  // the crosshair's sprite from the scene
};

class Crosshair_e : public engine::Component {
  ENGINE_COMPONENT(Crosshair_e, engine::Component)
  std::string image;     // texture
  int size = 32;         // pixels, the square's side
  float max_angle = 0;   // limits of lookHeight
  float min_angle = 0;
  float lookHeight = 0;  // pixels above the anchor point
  void OnGUI() override;
  void LookHeight(float value);
};

// The laser sight: a beam from the rifle to what the crosshair is over,
// with a dot where it ends.
class LaserScript : public engine::Component {
  ENGINE_COMPONENT(LaserScript, engine::Component)
  engine::Color c1{1, 0, 0, 1};  // beam start
  engine::Color c2{1, 0, 0, 1};  // beam end
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::string laserTexture;
  float rayDistance = 600;
  engine::Ref<engine::GameObject> laserCircle;  // the dot where the beam hits
  void Start() override;
  void Update() override;

 private:
  static constexpr float kMinAimDistance = 1e-3f;  // scene units: nearer than this the beam keeps its turn
  engine::Ref<engine::LineRenderer> beam_;
  void aimAtCrosshair();
  void showDot(bool visible);
};
