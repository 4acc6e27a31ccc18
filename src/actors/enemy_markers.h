#pragma once
// Where the enemies a battle still needs are when the player cannot see
// them: a chevron at the screen's edge for each one outside the view,
// pointing toward it. Zombies farther than their approach range from
// "Zombies_Target" wait where they stand, so without this a battle could
// hang on one the player never finds.

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

struct NeededZombie {
  engine::GameObject* object = nullptr;
  float toTarget = 0;  // its last distance to "Zombies_Target", scene units
};
// The live zombies of the running battle while it still needs kills: none
// once it is won or lost, or with no battle.
std::vector<NeededZombie> neededZombies();

// The middle of what the player shoots at on a zombie.
engine::Vec3 zombieBodyCentre(engine::GameObject& zombie);

// A marker on the screen: where it sits and which way it points, in GUI
// pixels (from the top-left, y down); `pointing` has length 1.
struct EdgeMarker {
  engine::Vec2 at{0};
  engine::Vec2 pointing{0, 1};
};
// The marker for a point seen by `camera` on a screen of `screen` pixels,
// kept `margin` pixels inside its edges; nothing when the point is in view.
std::optional<EdgeMarker> edgeMarkerFor(const engine::Camera& camera, const engine::Vec3& point, engine::Vec2 screen,
                                        float margin);

// Draws the markers of the needed zombies outside the main camera's view,
// in the GUI pass, while the battle runs (not while paused).
class EnemyMarkers : public engine::Component {
  ENGINE_COMPONENT(EnemyMarkers, engine::Component)
  float size = 30;                           // pixels: the length of each arm of the chevron
  float margin = 40;                         // pixels between the chevron's tip and the screen's edge
  engine::Color color{1, 0.35f, 0.1f, 0.9f};  // orange, apart from the HUD's greens and the crosshair's red
  void OnGUI() override;

 private:
  void drawChevron(const EdgeMarker& marker) const;
};
