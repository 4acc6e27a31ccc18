/*
 * Answers lookups by name and questions of class identity by following the base pointers from the
 * most derived class up, so a class's own entry hides a base's entry of the same name. The
 * registry keeps the addresses of the tables and no copies, so a TypeInfo must outlive its use
 * there.
 */
#include "platform/scene/type_info.h"

#include <algorithm>

#include "platform/log/log.h"

namespace engine {

const Operation* TypeInfo::findOperation(std::string_view opName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const Operation& op : t->operations)
      if (op.name == opName) return &op;
  return nullptr;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) {
        // The read function expects a pointer to the declaring class, which may be a base of this
        // one.
        if (owner) *owner = t;
        return &f;
      }
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::addType(const TypeInfo& info) {
  if (const TypeInfo* existing = find(info.name)) {
    // Adding the same table again is silent; a different table under a taken name is logged and
    // left out.
    if (existing != &info) log::error("two component classes are named \"", info.name, "\"");
    return;
  }
  types_.push_back(&info);
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
  auto it = std::find_if(types_.begin(), types_.end(), [&](const TypeInfo* t) { return t->name == name; });
  return it == types_.end() ? nullptr : *it;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const TypeInfo* t : types_) out.push_back(t->name);
  return out;
}

}  // namespace engine
