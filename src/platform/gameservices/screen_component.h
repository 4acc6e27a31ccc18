#pragma once
// The root of one of the provider's screens: its Close removes it.

#include "platform/scene/component.h"

namespace engine::gameservices {

class GameServicesScreen : public Component {
  ENGINE_COMPONENT(GameServicesScreen, Component)
  void Close();
};

}  // namespace engine::gameservices
