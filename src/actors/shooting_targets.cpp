#include "actors/shooting_targets.h"

#include "platform/anim/anim.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

// Asked every frame while shot: the clip already playing is not restarted.
template <class Figure> void ShootingTarget<Figure>::Update() {
  if (!isShot) return;
  if (auto* clips = this->gameObject().template getComponent<engine::ClipPlayer>()) clips->play("DummyDown");
}

template class ShootingTarget<HostageFigure>;
template class ShootingTarget<EnemyFigure>;

ENGINE_REFLECT(HostageScript) { r.field("isShot", &HostageScript::isShot); }
ENGINE_REFLECT(EnemyScript) { r.field("isShot", &EnemyScript::isShot); }
