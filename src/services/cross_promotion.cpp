/*
 * Runs the promotion banner as one timer and a few routines, each of which starts one GET and
 * yields a frame at a time until it is done. Start launches the probe and the link download side
 * by side, so the link does not depend on the probe. The picture does, since CallFinal is started
 * at the end of a successful probe. The results meet in the component's fields: the picture ends
 * up in img and the link text in callLink.
 */
#include "services/cross_promotion.h"

#include <memory>

#include "core/links.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/net/http.h"
#include "platform/render/image_file.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/button.h"

ENGINE_REFLECT(WebTextFileChecker) {
  r.field("img", &WebTextFileChecker::img);
  r.field("target", &WebTextFileChecker::target);
  r.op("show_Inagmae_Banner", &WebTextFileChecker::show_Inagmae_Banner);
  r.op("GoToLink", &WebTextFileChecker::GoToLink);
  r.op("OpenRealLink", &WebTextFileChecker::OpenRealLink);
}

ENGINE_REFLECT(ChartCall) {
  r.op("Call", &ChartCall::Call);
  r.op("CallRequest", &ChartCall::CallRequest);
}

namespace {

// 2 << 20 is 2 x 1,048,576 = 2,097,152 bytes, so 2 MiB rather than 1.
constexpr std::size_t kMaxPictureBytes = 2 << 20;  // a banner is a small picture
constexpr std::size_t kMaxLinkBytes = 4096;        // a store link

// Starts one GET; the routine waits for it (nothing is retried).
std::shared_ptr<engine::net::HttpRequest> fetch(const std::string& address, std::size_t maxBytes) {
  engine::net::HttpOptions options;
  options.maxBytes = maxBytes;
  return engine::net::Http::current()->get(address, options);
}

std::string promotionServer() {
  const std::string host = links::address("promotionHost");
  return host.empty() ? std::string() : "http://" + host;
}

}  // namespace

// url calls promotionServer() itself because it is declared before server, and members are
// initialised in declaration order.
WebTextFileChecker::WebTextFileChecker()
    : url(promotionServer() + kPicturePath), server(promotionServer()), probeAddress(links::address("webProbe")) {}

void WebTextFileChecker::Awake() { invoke("show_Inagmae_Banner", static_cast<float>(engine::Random::rangeInclusive(4, 6))); }

// The menu asks the server once when it first opens, if there is a server.
void WebTextFileChecker::Start() {
  if (server.empty()) return;
  startRoutine("checkInternetConnection", checkInternetConnection());
  startRoutine("Check", Check());
}

void WebTextFileChecker::show_Inagmae_Banner() {
  if (img) {
    img->setEnabled(true);
    if (auto* button = img->gameObject().getComponent<engine::ui::Button>()) button->interactable = true;
  }
  askForPopup();
}

// Runs from the timer and again after a picture arrives, so the target may get the message twice.
void WebTextFileChecker::askForPopup() {
  if (target) target->sendMessage("ref_OpenPoPUP", {}, engine::SendOptions::DontRequireReceiver);
}

engine::Routine WebTextFileChecker::checkInternetConnection() {
  auto probe = fetch(probeAddress, kMaxLinkBytes);
  while (!probe->isDone()) co_await engine::NextFrame{};
  if (probe->failed()) {
    engine::log::info("promotion: no connection (", probe->error(), ")");
    co_return;
  }
  startRoutine("CallFinal", CallFinal());
}

engine::Routine WebTextFileChecker::CallFinal() {
  auto picture = fetch(url, kMaxPictureBytes);
  while (!picture->isDone()) co_await engine::NextFrame{};
  if (picture->failed()) {
    engine::log::info("promotion: no banner picture (", picture->error(), ")");
    co_return;
  }
  const std::string& body = picture->text();
  engine::render::ImageResult decoded = engine::render::readImageBytes(
      {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, url);
  if (!decoded.error.empty()) {
    engine::log::info("promotion: ", decoded.error);
    co_return;
  }
  // Leaves the enabled state alone: a picture that arrives after 2 s stays unseen until the timer
  // switches the banner on.
  if (img) img->sprite = engine::SpriteAsset{engine::render::addRuntimeImage(std::move(decoded.image))};
  askForPopup();
}

engine::Routine WebTextFileChecker::Check() {
  auto link = fetch(server + kLinkPath, kMaxLinkBytes);
  while (!link->isDone()) co_await engine::NextFrame{};
  if (link->failed()) {
    engine::log::info("promotion: no store link (", link->error(), ")");
    co_return;
  }
  callLink = link->text();
  GoToLink(callLink);
}

// Taking str by value lets Check pass callLink itself: the move empties the copy, not the field.
void WebTextFileChecker::GoToLink(std::string str) { callLink = std::move(str); }

void WebTextFileChecker::OpenRealLink() { links::open("promotedGamePage"); }
