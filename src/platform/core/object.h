#pragma once
// Base of everything that lives in a scene, and the weak handle to it.
//
// Ownership: a Scene owns its root GameObjects, a GameObject owns its
// children and its components. Everybody else holds a Ref<T>, which tests
// false once its target has been destroyed.

#include <memory>
#include <type_traits>

#include "platform/core/assert.h"

namespace engine {

// Shared between an object and every handle to it; outlives the object.
struct LifeAnchor {
  bool alive = true;
};

class Object {
 public:
  Object() : anchor_(std::make_shared<LifeAnchor>()) {}
  virtual ~Object() { anchor_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeAnchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<LifeAnchor> anchor_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), anchor_(target ? target->anchor() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The target while it lives, nullptr once it has been destroyed.
  T* get() const { return anchor_ && anchor_->alive ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  // Test the handle first: a dead target here is a programmer error.
  T* operator->() const { return live(); }
  T& operator*() const { return *live(); }

  void reset() {
    target_ = nullptr;
    anchor_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* live() const {
    T* target = get();
    ENGINE_ASSERT(target, "a Ref used without testing it: its target is destroyed or was never set");
    return target;
  }

  T* target_ = nullptr;
  std::shared_ptr<LifeAnchor> anchor_;
};

}  // namespace engine
