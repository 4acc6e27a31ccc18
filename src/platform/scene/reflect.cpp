/*
 * Turns JSON into typed fields, and message values into the type an operation asks for. The JSON
 * readers refuse a mismatch through ctx.fail, which throws, so the code after such a check can
 * rely on it. The valueAs conversions never refuse; they fall back to zero, empty or null.
 * readRecordFields matches keys to fields and lets each field read itself, while references to
 * objects wait for the deferred fixups.
 */
#include "platform/scene/reflect.h"

#include <cstdlib>

namespace engine {

const char* jsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "something else";
  }
}

// The length must match exactly. Elements before a bad one have already been written to out when
// the load is refused.
void readFloats(float* out, int count, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(count))
    ctx.fail("expected an array of " + std::to_string(count) + " numbers, got " + jsonTypeName(j) +
             (j.is_array() ? " of " + std::to_string(j.size()) : std::string()));
  for (int i = 0; i < count; ++i) {
    const nlohmann::json& element = j[static_cast<std::size_t>(i)];
    const std::optional<float> value = json_number::as<float>(element);
    if (!value) {
      // Adds the index to the error path, so the message points at the element and not just at its
      // array.
      auto guard = ctx.at(static_cast<std::size_t>(i));
      ctx.fail(element.is_number() ? "expected " + json_number::expected<float>() + ", got " + element.dump()
                                   : std::string("expected a number, got ") + jsonTypeName(element));
    }
    out[i] = *value;
  }
}

namespace {

bool parseHexColor(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Checked first because strtol would accept a sign or leading space and stop quietly at a bad
  // digit.
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  // For "#FF8000" the offsets 1, 3 and 5 give 255, 128 and 0, so 1.0, about 0.502 and 0; with no
  // fourth pair, alpha is 1.
  auto channel = [&](std::size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
  out = Color{channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
  return true;
}

}  // namespace

void FieldCodec<Color>::read(Color& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    if (!parseHexColor(j.get<std::string>(), out)) ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  if (j.is_array() && j.size() == 3) {
    // Relies on r, g, b and a being consecutive floats in that order.
    readFloats(&out.r, 3, j, ctx);
    out.a = 1;
    return;
  }
  // Also takes every remaining wrong shape, so that readFloats words the refusal: two numbers give
  // "expected an array of 4 numbers, got an array of 2".
  readFloats(&out.r, 4, j, ctx);
}

void readObjectPath(const nlohmann::json& j, LoadContext& ctx, std::function<void(GameObject*, LoadContext&)> assign) {
  if (j.is_null()) {
    assign(nullptr, ctx);
    return;
  }
  if (!j.is_string()) ctx.fail(std::string("expected a path to an object, got ") + jsonTypeName(j));
  // The target may stand later in the file, so the lookup waits until everything is read. The path
  // is captured by value and does not depend on j.
  ctx.defer([assign = std::move(assign), path = j.get<std::string>()](LoadContext& c) {
    GameObject* target = c.resolveObject(path);
    if (!target) c.fail("no object at path \"" + path + "\"");
    assign(target, c);
  });
}

void FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& out, const nlohmann::json& j, LoadContext& ctx) {
  // The fixup writes through this reference, so the field must stay at the same address until
  // runDeferred has finished.
  readObjectPath(j, ctx, [&out](GameObject* target, LoadContext&) { out = Ref<GameObject>(target); });
}

void FieldCodec<TemplateRef>::read(TemplateRef& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) ctx.fail(std::string("expected a template name, got ") + jsonTypeName(j));
  // Unlike an object path, a template is loaded at once, so a broken one fails here.
  out = ctx.requireTemplate(j.get<std::string>());
}

void readRecordFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail(std::string("expected an object, got ") + jsonTypeName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto guard = ctx.at(it.key());
    const FieldInfo* field = info.findField(it.key(), nullptr);
    // An unknown key refuses the load, so a misspelt field is noticed. A field the JSON leaves out
    // keeps its present value.
    if (!field) ctx.fail("no field \"" + it.key() + "\" here");
    field->read(self, *it, ctx);
  }
}

// Floats are cut toward zero, 2.9 to 2 and -2.9 to -2. Text is read up to its first non-digit, so
// "12px" gives 12 and "abc" gives 0.
template <> int valueAs<int>(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v)) return std::atoi(s->c_str());
  return 0;
}

template <> float valueAs<float>(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (auto* s = std::get_if<std::string>(&v)) return static_cast<float>(std::atof(s->c_str()));
  return 0;
}

template <> bool valueAs<bool>(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  // Other types go through int first, so 2 is true and the text "0" is false.
  return valueAs<int>(v) != 0;
}

template <> std::string valueAs<std::string>(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  // std::to_string writes six decimals: 1.5 becomes "1.500000".
  if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return {};
}

// No conversion here: a value of another type gives null, which the receiving operation must
// expect.
template <> GameObject* valueAs<GameObject*>(const Value& v) {
  if (auto* o = std::get_if<GameObject*>(&v)) return *o;
  return nullptr;
}

}  // namespace engine
