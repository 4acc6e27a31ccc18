#pragma once
// A world over the game's assets for the weapon kits, with templates made in
// code and a round that records what it touched.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflect.h"
#include "platform/weapons/rifle_kit.h"
#include "support/game_fixture.h"

namespace test {

// What every RecordingRound touched, in order.
inline std::vector<std::string>& touched() {
  static std::vector<std::string> names;
  return names;
}

class RecordingRound : public engine::RifleAmmunition {
  ENGINE_COMPONENT(RecordingRound, engine::RifleAmmunition)
  void DamageTarget(engine::GameObject& target) override { touched().push_back(target.name()); }
};

inline const engine::TypeInfo& RecordingRound::staticType() {
  static const engine::TypeInfo info = engine::TypeInfo::build<RecordingRound>("RecordingRound");
  return info;
}
inline void RecordingRound::reflect(engine::Reflector<RecordingRound>&) {}

class WeaponsTest : public GameTest {
 protected:
  WeaponsTest() {
    engine::ComponentRegistry::global().add<RecordingRound>();
    touched().clear();
  }

  // A template built in code from its JSON object node.
  engine::TemplateRef makeTemplate(const std::string& name, nlohmann::json node = {}) {
    node["name"] = name;
    world.templates().add(std::make_shared<engine::Template>(name, name + ".json", std::make_shared<nlohmann::json>(node)));
    std::string error;
    return world.templates().get(name, error);
  }

  // A solid box of `size` centred at `position`.
  engine::GameObject& wall(const std::string& name, const engine::Vec3& position, const engine::Vec3& size) {
    engine::GameObject& o = make(name);
    o.transform().setPosition(position);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
  }

  engine::input::Input& input() { return world.service<engine::input::Input>(); }
};

}  // namespace test
