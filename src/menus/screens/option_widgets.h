#pragma once
// The rows of the controls screen, each bound to one stored option by the
// key's name: a toggle button for a 0/1 flag and a slider for a number.
// A name that is not a stored key of that type is logged once and the
// widget stores nothing, so a scene mistake cannot write a stray key.

#include <optional>
#include <string>

#include "core/keys.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"

// On a button with an image: the image shows the flag, a click flips it.
class Option_Toggle : public engine::Component {
  ENGINE_COMPONENT(Option_Toggle, engine::Component)
  std::string key;  // the stored flag, e.g. "InvertLook"
  engine::SpriteAsset OnSprite;
  engine::SpriteAsset OffSprite;

  void OnEnable() override;
  void Toggle();

  // The stored flag key of that name.
  static std::optional<keys::IntKey> flagKey(std::string_view name);

 private:
  void show(bool on);
};

// On a slider: shows the stored number when enabled, stores each change.
class Option_Slider : public engine::Component {
  ENGINE_COMPONENT(Option_Slider, engine::Component)
  std::string key;  // the stored number, e.g. "JoystickDeadZone"

  void OnEnable() override;
  void Store();

  // The stored number key of that name.
  static std::optional<keys::FloatKey> numberKey(std::string_view name);
};
