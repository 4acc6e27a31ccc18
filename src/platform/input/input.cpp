/*
 * Turns touches, keys, buttons, axes and typed text, fed at any moment, into a state that changes
 * once per frame. The feeding calls only queue; beginFrame(), run by the world's InputFrame hook,
 * ages the previous frame's state and then applies the queue in order. An event that would hide a
 * change before a frame has shown it moves to later_ and is tried first in the next frame. At the
 * end the back key's state is passed on to Device.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/device/device.h"

namespace engine::input {
namespace {

bool isFinite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Triggers run from 0 to 1, other axes from -1 to 1: a trigger fed -0.5 reads 0, a stick keeps it.
float clampAxis(Axis axis, float value) {
  return std::clamp(value, isTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

}  // namespace

Input::Input(World& world) : world_(world) {
  hook_ = world.addHook(FrameHook::InputFrame, [this] { beginFrame(); });
}

Input::~Input() { world_.removeHook(hook_); }

// Null only when there is no current world.
Input* Input::current() {
  World* world = World::current();
  return world ? &world->service<Input>() : nullptr;
}

// Positions that are NaN or infinite are dropped here, before they could spoil a touch's position
// and delta.
void Input::touchDown(int id, Vec2 position) {
  if (isFinite(position)) queue_.push_back({Fed::Kind::Down, id, position});
}

void Input::touchMove(int id, Vec2 position) {
  if (isFinite(position)) queue_.push_back({Fed::Kind::Move, id, position});
}

void Input::touchUp(int id, Vec2 position) {
  if (isFinite(position)) queue_.push_back({Fed::Kind::Up, id, position});
}

void Input::touchCancel(int id) { queue_.push_back({Fed::Kind::Cancel, id}); }

void Input::setKey(Key key, bool down) {
  queue_.push_back({Fed::Kind::Key, static_cast<int>(key), {}, down ? 1.0f : 0.0f});
}

void Input::setAxis(Axis axis, float value) {
  if (std::isfinite(value)) queue_.push_back({Fed::Kind::Axis, static_cast<int>(axis), {}, clampAxis(axis, value)});
}

void Input::setButton(Button button, bool down) {
  queue_.push_back({Fed::Kind::Button, static_cast<int>(button), {}, down ? 1.0f : 0.0f});
}

// Waiting events are discarded first, then a release is queued for whatever is still active. The
// state itself changes only in the next beginFrame(), so until then keys still read as held.
void Input::releaseAll() {
  queue_.clear();
  later_.clear();
  dropped_ = true;
  for (const Touch& t : touches_)
    if (!t.isOver()) touchCancel(t.id);
  for (std::size_t k = 0; k < keys_.size(); ++k)
    if (keys_[k].held) setKey(static_cast<Key>(k), false);
  for (std::size_t b = 0; b < buttons_.size(); ++b)
    if (buttons_[b].held) setButton(static_cast<Button>(b), false);
  for (std::size_t a = 0; a < axes_.size(); ++a) setAxis(static_cast<Axis>(a), 0);
}

const Touch* Input::touch(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

Touch* Input::findTouch(int id) { return const_cast<Touch*>(std::as_const(*this).touch(id)); }

// The first owner to ask keeps the touch for its whole life. Asking again as the same owner gives
// true; another owner, an unknown touch or Owner::None gives false.
bool Input::claim(int id, Owner owner) {
  Touch* t = findTouch(id);
  if (!t || owner == Owner::None) return false;
  if (t->owner == Owner::None) t->owner = owner;
  return t->owner == owner;
}

void Input::typeText(std::string_view utf8) { typedQueue_.append(utf8); }

void Input::feedRecorded(std::span<const Fed> events, std::string_view text, bool dropWaitingFirst) {
  // The given events replace whatever still waits; without the flag they follow it.
  if (dropWaitingFirst) {
    queue_.clear();
    later_.clear();
  }
  queue_.insert(queue_.end(), events.begin(), events.end());
  typeText(text);
}

void Input::beginFrame() {
  dropped_ = false;
  // Has to come before any event is applied, or it would wipe out this frame's own presses and
  // movement.
  ageTouches();
  typed_.clear();
  // Hands over the text typed since the last frame and leaves the queue with the emptied buffer,
  // so a text is visible for one frame.
  typed_.swap(typedQueue_);
  // The buffers are kept from frame to frame: a steady frame allocates nothing.
  pending_.swap(later_);
  later_.clear();
  // Events held back earlier go ahead of new ones, which keeps the order in which they were fed.
  pending_.insert(pending_.end(), queue_.begin(), queue_.end());
  queue_.clear();
  // Once one event of a touch, key or button waits, the later ones of the
  // same wait behind it, so a down-up-down between two frames ends held.
  for (const Fed& fed : pending_)
    if (waitsBehind(fed) || !apply(fed)) later_.push_back(fed);
  pending_.clear();
  // Reads this frame's presses, so it must follow the loop that applies them.
  pressDeviceBack();
}

// Take a key fed down, up, down between two frames. Frame 1 applies the down, the up must wait,
// and the last down waits behind it; frame 2 applies the up; frame 3 applies the second down.
bool Input::waitsBehind(const Fed& fed) const {
  return std::any_of(later_.begin(), later_.end(), [&](const Fed& waiting) { return sameSubject(waiting, fed); });
}

// Axes never wait: the last value of a frame wins.
bool Input::sameSubject(const Fed& a, const Fed& b) {
  // Down, Move, Up and Cancel share one subject, so a touch's events stay in order. Comparing
  // subjects as well as ids keeps touch 3 apart from key 3.
  auto subject = [](Fed::Kind k) {
    switch (k) {
      case Fed::Kind::Key: return 1;
      case Fed::Kind::Button: return 2;
      case Fed::Kind::Axis: return 3;
      default: return 0;  // a touch
    }
  };
  return subject(a.kind) != 3 && subject(a.kind) == subject(b.kind) && a.id == b.id;
}

// Only a back press this layer raised is cleared, so a test or another
// feeder that sets the device's key itself keeps it.
void Input::pressDeviceBack() {
  const bool back = keyPressed(Key::Escape) || buttonPressed(Button::Back);
  // In the frame after a press, back is false but raisedBack_ still true, so one false is sent;
  // after that the device is left alone.
  if (back || raisedBack_) Device::setBackPressed(back);
  raisedBack_ = back;
}

void Input::ageTouches() {
  // An ended or canceled touch stays listed for the frame in which it ended, and its removal frees
  // the id for a new touch.
  std::erase_if(touches_, [](const Touch& t) { return t.isOver(); });
  for (Touch& t : touches_) {
    t.phase = Phase::Stationary;
    t.delta = {0, 0};
  }
  for (Switch& s : keys_) s.pressed = s.released = false;
  for (Switch& s : buttons_) s.pressed = s.released = false;
}

void Input::pressTrigger(Axis axis, float value) {
  if (!isTrigger(axis)) return;
  // A trigger also acts as a button, held while its value is above kTriggerDown.
  press(buttons_[index(axis == Axis::LeftTrigger ? Button::LeftTrigger : Button::RightTrigger)], value > kTriggerDown);
}

void Input::press(Switch& s, bool down) {
  // A repeated down for a held key changes nothing, so it does not count as a second press.
  if (down == s.held) return;
  s.held = down;
  (down ? s.pressed : s.released) = true;
}

// False means that the event has to wait; in that case nothing has been changed.
bool Input::apply(const Fed& fed) {
  switch (fed.kind) {
    case Fed::Kind::Key:
    case Fed::Kind::Button: {
      Switch& s = fed.kind == Fed::Kind::Key ? keys_[static_cast<std::size_t>(fed.id)]
                                             : buttons_[static_cast<std::size_t>(fed.id)];
      const bool down = fed.value != 0;
      // A press and release between two frames shows over two frames.
      if ((down && s.released) || (!down && s.pressed)) return false;
      press(s, down);
      return true;
    }
    case Fed::Kind::Axis:
      axes_[static_cast<std::size_t>(fed.id)] = fed.value;
      pressTrigger(static_cast<Axis>(fed.id), fed.value);
      return true;
    default: {
      Touch* t = findTouch(fed.id);
      const bool began = t && t->phase == Phase::Began;
      const bool ending = fed.kind == Fed::Kind::Up || fed.kind == Fed::Kind::Cancel;
      // Two cases wait: the end of a touch that began this frame, so that Began is seen, and a
      // Down reusing the id of a touch that is over but still listed.
      if ((ending && began) || (fed.kind == Fed::Kind::Down && t && t->isOver())) return false;
      applyTouch(fed);
      return true;
    }
  }
}

void Input::applyTouch(const Fed& fed) {
  Touch* t = findTouch(fed.id);
  if (fed.kind == Fed::Kind::Down && !t) {
    touches_.push_back({fed.id, Phase::Began, fed.position, fed.position, {0, 0}, Owner::None});
    return;
  }
  // Events for an unknown or finished touch are ignored. A Down for a touch still active passes on
  // and acts as a move.
  if (!t || t->isOver()) return;
  if (fed.kind == Fed::Kind::Cancel) {
    t->phase = Phase::Canceled;
    return;
  }
  // Taken before the position is overwritten and summed over the frame: moves from 10 to 14 and
  // then to 20 give 4 + 6 = 10.
  t->delta += fed.position - t->position;
  t->position = fed.position;
  // A touch that moves in its first frame stays Began, and only its delta shows the movement.
  if (fed.kind == Fed::Kind::Up) t->phase = Phase::Ended;
  else if (t->phase != Phase::Began) t->phase = Phase::Moved;
}

}  // namespace engine::input
