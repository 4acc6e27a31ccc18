#pragma once
// The reflection table of a component class: its named operations (for
// scheduled calls, messages and click bindings) and its scene fields (for
// the scene loader). Written once next to the class:
//
//   class Door : public engine::Component {
//     ENGINE_COMPONENT(Door, engine::Component)
//     float speed = 1;
//     void Open();
//   };
//   // door.cpp
//   ENGINE_REFLECT(Door) {
//     r.field("speed", &Door::speed);
//     r.op("Open", &Door::Open);
//   }
//
// The macro leaves the class body in `public:`.

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/value.h"

namespace engine {

class Component;
class LoadContext;
template <class T> class Reflector;

struct Operation {
  std::string name;
  bool takesArgument = false;
  std::function<void(Component&, const Value&)> call;
};

struct FieldInfo {
  std::string name;
  // Reads the field of `self` (the class this field was declared on) from JSON.
  std::function<void(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
};

// The per-frame hooks of Component, as bits: the world walks, in each
// phase, only the components whose class overrides that phase's hook.
enum FrameHookBits : std::uint8_t {
  kFixedUpdateHook = 1 << 0,
  kUpdateHook = 1 << 1,
  kLateUpdateHook = 1 << 2,
  kOnGuiHook = 1 << 3,
  kEveryFrameHook = 0x0f,
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<Operation> operations;
  std::vector<FieldInfo> fields;
  // Null for abstract classes.
  std::function<std::unique_ptr<Component>()> create;
  // Turns a Component* of this class into a pointer to the class itself.
  void* (*fromComponent)(Component*) = nullptr;
  // Checks a component of this class once its file is read and its
  // references resolved (the assets it names, say); fails the load through
  // the context. Null when the class has nothing to check.
  std::function<void(const Component&, LoadContext&)> checkLoaded;
  // The class itself, and which per-frame hooks it (or a base) overrides. A
  // component whose class has no table of its own (its type() is a base's)
  // gets every hook called, as its overrides cannot be known.
  const std::type_info* cppType = nullptr;
  std::uint8_t frameHooks = kEveryFrameHook;

  // Searches this class, then its bases.
  const Operation* findOperation(std::string_view opName) const;
  const FieldInfo* findField(std::string_view fieldName, const TypeInfo** owner) const;
  bool isA(const TypeInfo& other) const;

  template <class T> static TypeInfo build(std::string name);
};

// The component classes the scene loader can create, by name.
class ComponentRegistry {
 public:
  static ComponentRegistry& global();
  template <class T> void add() { addType(T::staticType()); }
  void addType(const TypeInfo& info);
  const TypeInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<const TypeInfo*> types_;
};

}  // namespace engine

#define ENGINE_COMPONENT(Type, Base)                                              \
 public:                                                                          \
  using Super = Base;                                                             \
  static const ::engine::TypeInfo& staticType();                                  \
  const ::engine::TypeInfo& type() const override { return staticType(); }        \
  static void reflect(::engine::Reflector<Type>& r);

// A plain record held in a component's field (an array of settings, say).
#define ENGINE_RECORD(Type) \
 public:                    \
  static void reflect(::engine::Reflector<Type>& r);
