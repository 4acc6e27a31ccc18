#pragma once
// Writing a reflection table (see type_info.h). Include this only in the
// .cpp file that holds ENGINE_REFLECT(Type) { ... }.

#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/json_number.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/load_context.h"
#include "platform/scene/type_info.h"

namespace engine {

// --- reading field values from scene JSON ------------------------------------

const char* jsonTypeName(const nlohmann::json& j);

template <class T, class = void> struct FieldCodec;  // no codec: a compile error names the type

template <class T>
concept Record = requires(Reflector<T>& r) { T::reflect(r); } && !std::is_base_of_v<Component, T>;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void read(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, got ") + jsonTypeName(j));
    const std::optional<T> value = json_number::as<T>(j);
    if (!value) ctx.fail("expected " + json_number::expected<T>() + ", got " + j.dump());
    out = *value;
  }
};

template <> struct FieldCodec<bool> {
  static void read(bool& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.fail(std::string("expected true or false, got ") + jsonTypeName(j));
    out = j.get<bool>();
  }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void read(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.fail(std::string("expected a whole number (enumeration value), got ") + jsonTypeName(j));
    const auto value = json_number::as<std::underlying_type_t<T>>(j);
    if (!value) ctx.fail("expected " + json_number::expected<std::underlying_type_t<T>>() + " (enumeration value), got " + j.dump());
    out = static_cast<T>(*value);
  }
};

template <> struct FieldCodec<std::string> {
  static void read(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail(std::string("expected a string, got ") + jsonTypeName(j));
    out = j.get<std::string>();
  }
};

void readFloats(float* out, int count, const nlohmann::json& j, LoadContext& ctx);

template <> struct FieldCodec<Vec2> {
  static void read(Vec2& out, const nlohmann::json& j, LoadContext& ctx) { readFloats(&out.x, 2, j, ctx); }
};
template <> struct FieldCodec<Vec3> {
  static void read(Vec3& out, const nlohmann::json& j, LoadContext& ctx) { readFloats(&out.x, 3, j, ctx); }
};
template <> struct FieldCodec<Vec4> {
  static void read(Vec4& out, const nlohmann::json& j, LoadContext& ctx) { readFloats(&out.x, 4, j, ctx); }
};
// Euler angles in degrees.
template <> struct FieldCodec<Quat> {
  static void read(Quat& out, const nlohmann::json& j, LoadContext& ctx) {
    Vec3 e;
    readFloats(&e.x, 3, j, ctx);
    out = quatFromEuler(e);
  }
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> {
  static void read(Color& out, const nlohmann::json& j, LoadContext& ctx);
};

template <class T> struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail(std::string("expected an array, got ") + jsonTypeName(j));
    // Sized once, so deferred references into the elements stay valid.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto guard = ctx.at(i);
      FieldCodec<T>::read(out[i], j[i], ctx);
    }
  }
};

// Reads a '/'-path to an object of the same file, or null; `assign` gets the
// object (null for null) once the whole file is read.
void readObjectPath(const nlohmann::json& j, LoadContext& ctx, std::function<void(GameObject*, LoadContext&)> assign);

// A path to an object of the same file ("Canvas/KillText"), or null.
template <> struct FieldCodec<Ref<GameObject>> {
  static void read(Ref<GameObject>& out, const nlohmann::json& j, LoadContext& ctx);
};

// A path to an object of the same file; the first component of type T on it.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    readObjectPath(j, ctx, [&out](GameObject* target, LoadContext& c) {
      if (!target) {
        out.reset();
        return;
      }
      T* component = target->getComponent<T>();
      if (!component) c.fail("object \"" + target->name() + "\" has no " + T::staticType().name);
      out = Ref<T>(component);
    });
  }
};

// A template by name ("MaleZombie"), checked at load.
template <> struct FieldCodec<TemplateRef> {
  static void read(TemplateRef& out, const nlohmann::json& j, LoadContext& ctx);
};

void readRecordFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx);

template <Record T> struct FieldCodec<T> {
  static const TypeInfo& info() {
    static const TypeInfo table = [] {
      TypeInfo t;
      Reflector<T> r(t);
      T::reflect(r);
      return t;
    }();
    return table;
  }
  // A record may check what it read (names it refers to, say) with a
  // static checkLoaded(const T&, LoadContext&); it may ctx.defer the check
  // until the file's references are resolved.
  static void read(T& out, const nlohmann::json& j, LoadContext& ctx) {
    readRecordFields(info(), &out, j, ctx);
    if constexpr (requires { T::checkLoaded(out, ctx); }) T::checkLoaded(out, ctx);
  }
};

// --- the table writer --------------------------------------------------------

template <class A> A valueAs(const Value& v);

template <class T>
class Reflector {
 public:
  explicit Reflector(TypeInfo& info) : info_(info) {}

  // B is T or a base of T that has no table of its own (a shared template base).
  template <class F, class B> Reflector& field(std::string name, F B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    info_.fields.push_back(FieldInfo{std::move(name), [member](void* self, const nlohmann::json& j, LoadContext& ctx) {
                                       FieldCodec<F>::read(static_cast<T*>(self)->*member, j, ctx);
                                     }});
    return *this;
  }

  // A check run on each component of T once its file is read (see
  // TypeInfo::checkLoaded).
  Reflector& check(void (*fn)(const T&, LoadContext&)) {
    info_.checkLoaded = [fn](const Component& c, LoadContext& ctx) { fn(static_cast<const T&>(c), ctx); };
    return *this;
  }

  template <class B> Reflector& op(std::string name, void (B::*fn)()) {
    static_assert(std::is_base_of_v<B, T>);
    info_.operations.push_back(Operation{std::move(name), false, [fn](Component& c, const Value&) {
                                           (static_cast<T&>(c).*fn)();
                                         }});
    return *this;
  }

  template <class B, class A> Reflector& op(std::string name, void (B::*fn)(A)) {
    static_assert(std::is_base_of_v<B, T>);
    using Arg = std::remove_cvref_t<A>;
    info_.operations.push_back(Operation{std::move(name), true, [fn](Component& c, const Value& v) {
                                           (static_cast<T&>(c).*fn)(valueAs<Arg>(v));
                                         }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

// The per-frame hooks T or one of its bases overrides: &T::Update names
// Component's own unless a class between them declares it.
template <class T> constexpr std::uint8_t overriddenFrameHooks() {
  using Hook = void (Component::*)();
  std::uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kLateUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), Hook>) hooks |= kOnGuiHook;
  return hooks;
}

template <class T> TypeInfo TypeInfo::build(std::string name) {
  TypeInfo info;
  info.name = std::move(name);
  info.cppType = &typeid(T);
  info.frameHooks = overriddenFrameHooks<T>();
  if constexpr (!std::is_same_v<T, Component>) info.base = &T::Super::staticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
  Reflector<T> r(info);
  T::reflect(r);
  return info;
}

}  // namespace engine

#define ENGINE_REFLECT(Type)                                                            \
  const ::engine::TypeInfo& Type::staticType() {                                        \
    static const ::engine::TypeInfo info = ::engine::TypeInfo::build<Type>(#Type);      \
    return info;                                                                        \
  }                                                                                     \
  void Type::reflect([[maybe_unused]] ::engine::Reflector<Type>& r)

#define ENGINE_REFLECT_RECORD(Type) void Type::reflect([[maybe_unused]] ::engine::Reflector<Type>& r)
