/*
 * Runs HTTP GETs through one libcurl multi handle. get() sets up an easy handle and files a
 * Transfer under it; poll() lets libcurl do what it can without waiting, while keepBody gathers
 * the bytes, and hands ended handles to finished(). That fills in the request shared with the
 * caller and frees the handle. The transfers map holds all that is running, so an empty map makes
 * poll() return at once.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <map>

#include "platform/log/log.h"
#include "platform/net/links.h"

namespace engine::net {
namespace {

constexpr long kBufferBytes = 4096;  // small reads keep one frame's step short

// Shares ownership of the request, so it outlives a caller that has let go of it.
struct Transfer {
  std::shared_ptr<HttpRequest> request;
  std::string body;
  std::size_t maxBytes = 0;
  bool overCap = false;
};

// Returning less than given ends the transfer: so a body over the cap stops at once.
std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending: with a cap of 10, 8 bytes held and 4 arriving, 12 is over and none
  // of the 4 are kept. A body of exactly the cap passes.
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->overCap = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Fractions are cut off: 0.0004 s becomes 0, which libcurl takes as its default and not as an
// instant timeout.
long millis(double seconds) { return static_cast<long>(seconds * 1000); }

}  // namespace

struct Http::Impl {
  World& world;
  World::HookId hook = 0;
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;

  explicit Impl(World& w) : world(w) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~Impl() {
    for (auto& [easy, transfer] : transfers) {
      // An easy handle must be detached from the multi handle before it is freed, and the multi
      // handle goes last.
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
  }

  static void complete(HttpRequest& request, std::string body, std::string error) {
    // A partial body is dropped on failure, so text() is empty whenever error() is not.
    request.body_ = error.empty() ? std::move(body) : std::string();
    request.error_ = std::move(error);
    request.done_ = true;
    if (!request.error_.empty()) log::debug("GET ", request.url_, " failed: ", request.error_);
  }

  void finished(CURL* easy, CURLcode code) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    Transfer& t = *it->second;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t.request->status_ = status;
    std::string error;
    // The cap is tested first, because libcurl reports keepBody's short return as a write error,
    // which would hide the cause.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) error = "the body is over its cap of " + std::to_string(t.maxBytes) + " bytes";
    else if (code != CURLE_OK) error = curl_easy_strerror(code);
    else if (status < 200 || status > 299) error = "HTTP status " + std::to_string(status);
    complete(*t.request, std::move(t.body), std::move(error));
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    // Last, since `t` refers to the Transfer that this destroys.
    transfers.erase(it);
  }
};

Http::Http(World& world) : impl_(std::make_unique<Impl>(world)) {
  impl_->hook = world.addHook(FramePhase::FrameStart, [this] { poll(); });
}

Http::~Http() { impl_->world.removeHook(impl_->hook); }

Http* Http::current() {
  World* world = World::current();
  return world ? &world->service<Http>() : nullptr;
}

std::shared_ptr<HttpRequest> Http::get(const std::string& url, const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>();
  request->url_ = url;
  CURL* easy = isWebLink(url) ? curl_easy_init() : nullptr;
  if (!easy) {
    // Such a request is returned already done, not in a later frame.
    Impl::complete(*request, {}, isWebLink(url) ? "no HTTP handle" : "only http and https addresses are fetched");
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBytes = options.maxBytes;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(options.connectSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(options.totalSeconds));
  // Stops early when the server states a length over the cap; keepBody catches bodies whose length
  // is not known beforehand.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferBytes);
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
  // The raw pointer stays valid when the unique_ptr moves into the map, as the Transfer itself
  // does not move.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_multi_add_handle(impl_->multi, easy);
  impl_->transfers.emplace(easy, std::move(transfer));
  return request;
}

void Http::poll() {
  if (impl_->transfers.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(impl_->multi, &stillRunning);
  int left = 0;
  // finished() frees the handle and with it the message, so the fields are passed as arguments and
  // the message is not read afterwards.
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left))
    if (message->msg == CURLMSG_DONE) impl_->finished(message->easy_handle, message->data.result);
}

std::size_t Http::running() const { return impl_->transfers.size(); }

}  // namespace engine::net
