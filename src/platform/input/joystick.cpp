/*
 * Turns a claimed touch, held keys or a gamepad stick into shaped axes, raises the move events and
 * draws the joysticks. Each Update first settles whether the held touch goes on, then looks for a
 * new one, and reads keys and stick only when no touch holds the joystick. source_ records the
 * winner, and comparing it with the previous frame's value decides when moveEnded is raised.
 * Drawing runs apart, from a per-world hook that reads view() and so shows what the last Update
 * left.
 */
#include "platform/input/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/device/screen.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/scene/enum_codec.h"
#include "platform/scene/reflect.h"

namespace engine {

// Scene files name the choice ("wasd"); an unknown name fails the load.
template <> struct FieldCodec<input::JoystickKeys> : NamedEnumCodec<input::JoystickKeys, 3> {
  static constexpr std::array<std::string_view, 3> kNames{"none", "wasd", "arrows"};
};
template <> struct FieldCodec<input::JoystickStick> : NamedEnumCodec<input::JoystickStick, 3> {
  static constexpr std::array<std::string_view, 3> kNames{"none", "left", "right"};
};

}  // namespace engine

namespace engine::input {

// Settings only: source_, touchId_, base_ and axes_ are run-time state and stay out of the field
// list.
ENGINE_REFLECT(Joystick) {
  r.field("regionMin", &Joystick::regionMin);
  r.field("regionMax", &Joystick::regionMax);
  r.field("restAnchor", &Joystick::restAnchor);
  r.field("restOffset", &Joystick::restOffset);
  r.field("radius", &Joystick::radius);
  r.field("deadZone", &Joystick::deadZone);
  r.field("floating", &Joystick::floating);
  r.field("opacity", &Joystick::opacity);
  r.field("keys", &Joystick::keys);
  r.field("stick", &Joystick::stick);
}

namespace {

// Keeps 1 - zone in shape() at 0.05 or more, so the rescale cannot divide by zero.
constexpr float kMaxDeadZone = 0.95f;
constexpr float kMinRadiusPixels = 1;

float pressedAmount(const Input& in, Key key) { return in.keyHeld(key) ? 1.0f : 0.0f; }

Vec2 screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// The sprites: half their side per pixel of the joystick's radius (the
// ring's line sits at 0.92 of the base sprite's half side).
constexpr std::string_view kBaseSprite = "sprites/joystick_base.png", kKnobSprite = "sprites/joystick_knob.png";
// With a radius of 100 pixels the base's half side is about 108.7, which puts the ring's line at
// 108.7 * 0.92 = 100, where full deflection lies.
constexpr float kBaseScale = 1.0f / 0.92f, kKnobScale = 0.45f;
constexpr float kHeldAlpha = 0.95f, kRestAlpha = 0.6f;

void drawSprite(std::string_view texture, Vec2 centre, float half, Color tint) {
  GUI::drawTexture(centre.x - half, centre.y - half, 2 * half, 2 * half, texture, tint);
}

void drawJoystick(const JoystickView& v) {
  if (!v.visible) return;
  const Color tint{1, 1, 1, (v.held ? kHeldAlpha : kRestAlpha) * std::clamp(v.opacity, 0.0f, 1.0f)};
  drawSprite(kBaseSprite, v.baseCentre, v.radius * kBaseScale, tint);
  drawSprite(kKnobSprite, v.knob, v.radius * kKnobScale, tint);
}

// Draws the world's joysticks into the GUI list each frame, before the
// retained UI, so the HUD's buttons stay on top of them.
class JoystickDrawing : public WorldService {
 public:
  explicit JoystickDrawing(World& world) : world_(world) {
    hook_ = world.addHook(FrameHook::JoystickDraw, [this] { draw(); });
  }
  // The hook's lambda holds `this`, so it must go before the service does.
  ~JoystickDrawing() override { world_.removeHook(hook_); }

 private:
  void draw() {
    Joystick::enabledJoysticks(shown_);
    for (const Joystick* joystick : shown_) drawJoystick(joystick->view());
  }

  World& world_;
  World::HookId hook_ = 0;
  std::vector<Joystick*> shown_;  // reused from frame to frame
};

}  // namespace

// With a dead zone of 0.12, (0.56, 0) gives (0.56 - 0.12) / 0.88 = 0.5. A diagonal (1, 1) has
// length 1.41, is cut to 1 and comes out near (0.71, 0.71), so diagonals are no faster than
// straight moves.
Vec2 Joystick::shape(Vec2 raw, float deadZone) {
  const float zone = std::clamp(deadZone, 0.0f, kMaxDeadZone);
  const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  // Also false for NaN; a length of 0 never reaches the division.
  if (!(length > zone) || !std::isfinite(length)) return {0, 0};
  const Vec2 direction = raw / length;
  return direction * ((std::min(length, 1.0f) - zone) / (1 - zone));
}

void Joystick::Update() {
  Input* in = Input::current();
  if (!in) return;
  const Source before = source_;
  followTouch(*in);
  // Also runs when followTouch() has just let go, so a new finger can take over in the same frame
  // without a moveEnded between the two.
  if (source_ != Source::Touch) claimTouch(*in);
  if (source_ == Source::Touch) {
    axes_ = shape(touchDeflection(*in), deadZone);
  } else if (const Vec2 keys = keyDeflection(*in); keys != Vec2(0, 0)) {
    source_ = Source::Keys;
    axes_ = shape(keys, deadZone);
  } else {
    axes_ = shape(stickDeflection(*in), deadZone);
    // The stick counts as a source only outside the dead zone, while a touch resting inside it
    // still holds the joystick and raises neither event.
    source_ = axes_ != Vec2(0, 0) ? Source::Stick : Source::None;
  }
  if (source_ == Source::None) {
    if (before != Source::None) raise(moveEnded);
  } else if (axes_ != Vec2(0, 0)) {
    raise(moved);
  }
}

void Joystick::OnEnable() {
  enabled_.emplace_back(this);
  world().service<JoystickDrawing>();
}

// Leaves the list before release(), so a moveEnded handler that asks for the enabled joysticks no
// longer finds this one. Dead references are swept out on the way.
void Joystick::OnDisable() {
  std::erase_if(enabled_, [this](const Ref<Joystick>& j) { return !j || j.get() == this; });
  if (held()) release();
}

// State is cleared before the event, so handlers read held() as false and the axes as (0, 0). The
// touch's claim in Input stays, so a finger still down is not picked up again after re-enabling.
void Joystick::release() {
  source_ = Source::None;
  axes_ = {0, 0};
  raise(moveEnded);
}

void Joystick::raise(Event<const JoystickMove&>& event) { event.raise(JoystickMove{gameObject().name(), axes_}); }

// A touch held so far stays ours until it ends; then the joystick lets go.
void Joystick::followTouch(const Input& in) {
  if (source_ != Source::Touch) return;
  const Touch* t = in.touch(touchId_);
  // axes_ still holds the old value here; the rest of Update overwrites it.
  if (!t || t->isOver()) source_ = Source::None;
}

void Joystick::claimTouch(Input& in) {
  for (const Touch& t : in.touches()) {
    // Only a touch in its first frame qualifies, judged by where it began: a finger that slides
    // into the region later is not taken.
    if (t.phase != Phase::Began || t.owner != Owner::None || !inRegion(t.startPosition)) continue;
    if (!in.claim(t.id, Owner::Joystick)) continue;
    source_ = Source::Touch;
    touchId_ = t.id;
    // A floating base starts under the finger, so deflection grows from zero; a fixed one may be
    // deflected at once by an off-centre touch.
    base_ = floating ? t.startPosition : restCentre();
    return;
  }
}

// Call only while source_ is Touch and after followTouch() or claimTouch() has found the touch
// this frame, since the pointer is not checked. On a 1080 pixel high screen a radius of 0.14 is
// 151.2 pixels, so a finger 75.6 pixels above the base gives (0, 0.5).
Vec2 Joystick::touchDeflection(const Input& in) const {
  const Touch* t = in.touch(touchId_);
  const Vec2 offset = (t->position - base_) / radiusPixels();
  return {offset.x, -offset.y};  // screen y grows downward
}

// Opposite keys cancel out; if that leaves (0, 0), Update goes on to the stick as if no key were
// held.
Vec2 Joystick::keyDeflection(const Input& in) const {
  switch (keys) {
    case JoystickKeys::Wasd:
      return {pressedAmount(in, Key::D) - pressedAmount(in, Key::A), pressedAmount(in, Key::W) - pressedAmount(in, Key::S)};
    case JoystickKeys::Arrows:
      return {pressedAmount(in, Key::Right) - pressedAmount(in, Key::Left), pressedAmount(in, Key::Up) - pressedAmount(in, Key::Down)};
    case JoystickKeys::None:
      break;
  }
  return {0, 0};
}

Vec2 Joystick::stickDeflection(const Input& in) const {
  switch (stick) {
    case JoystickStick::Left:
      return {in.axis(Axis::LeftX), in.axis(Axis::LeftY)};
    case JoystickStick::Right:
      return {in.axis(Axis::RightX), in.axis(Axis::RightY)};
    case JoystickStick::None:
      break;
  }
  return {0, 0};
}

// The result is at least one pixel and finite, because touchDeflection() divides by it.
float Joystick::radiusPixels() const {
  const float pixels = radius * static_cast<float>(Screen::height());
  return std::isfinite(pixels) ? std::max(pixels, kMinRadiusPixels) : kMinRadiusPixels;
}

// Both offsets scale by height. At 1920x1080 the defaults give (0, 1080) + (270, -302.4) = (270,
// 777.6).
Vec2 Joystick::restCentre() const {
  const Vec2 size = screenSize();
  return restAnchor * size + Vec2(restOffset.x, -restOffset.y) * size.y;
}

// Edges count as inside. At 1920x1080 the default region spans x 0 to 960 and y 378 to 1080.
bool Joystick::inRegion(Vec2 p) const {
  const Vec2 size = screenSize();
  const Vec2 lo = regionMin * size, hi = regionMax * size;
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

JoystickView Joystick::view() const {
  JoystickView v;
  v.visible = isActiveAndEnabled();
  v.held = held();
  // Keys and stick show the base at its rest place, even on a floating joystick.
  v.baseCentre = source_ == Source::Touch ? base_ : restCentre();
  v.radius = radiusPixels();
  v.opacity = opacity;
  v.knob = v.baseCentre + Vec2(axes_.x, -axes_.y) * v.radius;
  return v;
}

std::vector<Joystick*> Joystick::enabledJoysticks() {
  std::vector<Joystick*> out;
  enabledJoysticks(out);
  return out;
}

void Joystick::enabledJoysticks(std::vector<Joystick*>& out) {
  out.clear();
  for (const Ref<Joystick>& j : enabled_)
    if (j && j->isActiveAndEnabled()) out.push_back(j.get());
}

}  // namespace engine::input
