#pragma once
// WebTextFileChecker: the menus' banner for another of our games. 4 to 6 s
// after the scene starts the banner shows (with the scene's picture) and
// asks its target to open its popup. Three downloads from the promotion
// server can change it: a connectivity probe that leads to the banner
// picture, and the text file with the promoted game's store link. With no
// promotion host set, none of them starts. A failed download changes
// nothing.
//
// The banner's button takes taps only once the banner shows.
//
// ChartCall: two operations of the menus that do nothing.

#include <string>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class WebTextFileChecker : public engine::Component {
  ENGINE_COMPONENT(WebTextFileChecker, engine::Component)

  static constexpr const char* kPicturePath = "/gamelinks/gameimage.jpg";
  static constexpr const char* kLinkPath = "/gamelinks/veldtrun/gameurl.txt";

  engine::Ref<engine::ui::Image> img;     // the banner, off until shown
  engine::Ref<engine::GameObject> target;  // asked to open its popup ("ref_OpenPoPUP")
  std::string url;                         // the banner picture's address
  std::string callLink;                    // the last store link received
  // From the settings at construction: the promotion server ("" when no
  // host is set) and the connectivity probe's address.
  std::string server;
  std::string probeAddress;

  WebTextFileChecker();

  void Awake() override;
  void Start() override;

  void show_Inagmae_Banner();
  engine::Routine checkInternetConnection();
  engine::Routine CallFinal();
  engine::Routine Check();
  void GoToLink(std::string str);
  void OpenRealLink();

 private:
  void askForPopup();
};

class ChartCall : public engine::Component {
  ENGINE_COMPONENT(ChartCall, engine::Component)
  void Call() {}
  void CallRequest() {}
};
