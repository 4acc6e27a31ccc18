#pragma once
// A static event: handlers are added and removed by their target and
// operation, as the game's relays need ("removing one not subscribed
// changes nothing"). Handlers on a component whose object was destroyed
// are skipped and dropped. Raising copies the list first, so a handler may
// add or remove handlers while it runs.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  template <class T> void add(T* target, void (T::*op)(Args...)) {
    Handler h;
    h.target = target;
    h.op = opKey(op);
    if constexpr (std::is_base_of_v<Object, T>) h.anchor = target->anchor();
    h.call = [target, op](Args... args) { (target->*op)(args...); };
    handlers_.push_back(std::move(h));
  }

  template <class T> void remove(T* target, void (T::*op)(Args...)) {
    // One subscription per remove, as each add made one.
    const auto key = opKey(op);
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const Handler& h) { return h.target == target && h.op == key; });
    if (it != handlers_.end()) handlers_.erase(it);
  }

  // A handler not bound to an object, removed by the same `key`.
  void add(const void* key, std::function<void(Args...)> fn) {
    Handler h;
    h.target = key;
    h.call = std::move(fn);
    handlers_.push_back(std::move(h));
  }
  void remove(const void* key) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const Handler& h) { return h.target == key && h.op == OpKey{}; });
    if (it != handlers_.end()) handlers_.erase(it);
  }

  void raise(Args... args) {
    std::erase_if(handlers_, [](const Handler& h) { return h.anchor && !h.anchor->alive; });
    auto snapshot = handlers_;
    for (auto& h : snapshot)
      if (!h.anchor || h.anchor->alive) h.call(args...);
  }

  bool empty() const {
    return std::none_of(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.anchor || h.anchor->alive; });
  }
  std::size_t size() const { return handlers_.size(); }
  void clear() { handlers_.clear(); }

 private:
  using OpKey = std::array<unsigned char, 2 * sizeof(void*)>;

  template <class F> static OpKey opKey(F op) {
    static_assert(sizeof(F) <= sizeof(OpKey));
    OpKey key{};
    std::memcpy(key.data(), &op, sizeof(F));
    return key;
  }

  struct Handler {
    const void* target = nullptr;
    OpKey op{};
    std::shared_ptr<LifeAnchor> anchor;
    std::function<void(Args...)> call;
  };
  std::vector<Handler> handlers_;
};

}  // namespace engine
