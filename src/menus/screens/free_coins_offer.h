#pragma once
// FreeCoinsOffer: the free-coins dialogs' offer: a rewarded video that,
// watched to the end, pays `coins` gold. A skipped or failed video pays
// nothing, and the dialog says so.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace engine::ads {
enum class ShowResult;
}

class FreeCoinsOffer : public engine::Component {
  ENGINE_COMPONENT(FreeCoinsOffer, engine::Component)

  int coins = 50;                          // gold for a video watched to the end
  engine::Ref<engine::ui::Text> ref_status;  // what came of the last video

  void OnEnable() override;
  void WatchVideo();
  void VideoEnded(engine::ads::ShowResult result);
};
