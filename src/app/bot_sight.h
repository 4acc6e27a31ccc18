#pragma once
// What the autoplay bot looks for besides zombies: gunmen it can see (and
// so must answer first) and wounded people still waiting to be healed.

#include <optional>

#include "platform/core/math.h"

namespace engine {
class GameObject;
}
class LookAtPlayer;

// The nearest living gunman within its firing range of `eye` whose body the
// eye sees with nothing in between; none when there is no such gunman.
engine::GameObject* gunmanInView(const engine::Vec3& eye);

// The nearest wounded person of the running scenes not healed yet.
LookAtPlayer* woundedToHeal(const engine::Vec3& from);
