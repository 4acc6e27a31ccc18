/*
 * Four of these components remove their own object after a delay, one through a routine and three
 * through a delayed destroy call made in Start. The fifth only detaches its object.
 */
#include "effects/self_destroy.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(TimedDestroy) { r.field("_destroyDelay", &TimedDestroy::_destroyDelay); }

ENGINE_REFLECT(DestoryThisGO) { r.field("destroyAfter", &DestoryThisGO::destroyAfter); }

ENGINE_REFLECT(ImpactDestroyer) {}

ENGINE_REFLECT(MuzzleDestroyerScript) {}

ENGINE_REFLECT(Unparent_ME) {}

void TimedDestroy::OnEnable() { startRoutine(destroyAfterDelay()); }

engine::Routine TimedDestroy::destroyAfterDelay() {
  co_await engine::WaitForSeconds(_destroyDelay);
  world().destroy(gameObject());
}

void DestoryThisGO::Start() { world().destroy(gameObject(), destroyAfter); }

void ImpactDestroyer::Start() { world().destroy(gameObject(), kLifetime); }

void MuzzleDestroyerScript::Start() { world().destroy(gameObject(), kLifetime); }

// The true keeps the world position: a mark at x = 5 under an unrotated, unscaled parent at x = 3
// stays at 5 and does not jump to its local 2.
void Unparent_ME::Start() { transform().setParent(nullptr, true); }
