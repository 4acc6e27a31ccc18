#pragma once
// Tells the player that progress is not being saved while the preference
// store cannot write its file (an unwritable data directory, a full disk,
// another process holding the file): a small strip under the top centre of
// the screen, below the battle's kill count, in menus and battles alike.
// The changes wait in the store meanwhile, and the strip goes once they are
// saved. It lives on an object kept across scene loads.

#include "platform/scene/component.h"

class UnsavedProgressBanner : public engine::Component {
  ENGINE_COMPONENT(UnsavedProgressBanner, engine::Component)

  // Real seconds the store must fail before the strip shows, so a lock held
  // for a frame or two shows nothing.
  float graceSeconds = 1.0f;

  // In the player's language: "Progress is not being saved".
  static constexpr const char* kTextKey = "key_notSaving";

  void Update() override;
  void OnGUI() override;

  bool showing() const { return failingFor_ >= graceSeconds; }

 private:
  float failingFor_ = 0;  // real seconds since the store last saved
};
