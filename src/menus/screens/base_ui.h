#pragma once
// A screen whose buttons only click: the click routine runs and no action
// follows, whatever the name ("Resume", "Home", "Restart" and "Next" are
// the names its buttons pass).

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class BaseUI : public engine::Component {
  ENGINE_COMPONENT(BaseUI, engine::Component)

  void ButtonClicked(std::string name);

 private:
  engine::Routine butttonClick(std::string name);
};
