/*
 * Runs coroutines from wait to wait. A co_await records in the RoutineState what the routine waits
 * for and the frame it suspended in; isReady tests that record, and resume clears it and runs the
 * coroutine to its next wait. The coroutine frame belongs to a Routine until start moves it into a
 * RoutineState, which destroys it in finish or in its destructor. A routine that is running is not
 * destroyed by finish but marked, and resume ends it once it suspends.
 */
#include "platform/routine/routine.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/time/clock.h"

namespace engine {
namespace {

const Clock& clockOf(Routine::Handle h) { return *h.promise().state->clock; }

void suspendOn(Routine::Handle h, WaitKind kind) {
  RoutineState* s = h.promise().state;
  s->wait = kind;
  s->suspendedFrame = s->clock->frameCount();
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing inside the handler recovers the exception's type. Once this returns, the
    // coroutine reaches its final suspend and resume finishes it normally, so a routine awaiting
    // it carries on.
    throw;
  } catch (const std::exception& e) {
    log::error("routine \"", state ? state->name : std::string(), "\" ended by an error: ", e.what());
  } catch (...) {
    log::error("routine \"", state ? state->name : std::string(), "\" ended by an unknown error");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  // Runs the child to its first wait within this call. Returning false below continues the parent
  // in the same frame. The parent's link to the child is weak, so ending the parent does not end
  // the child through it.
  auto child_state = routines::start(*ps->owner, {}, Routine(child));
  child = {};
  if (!child_state || child_state->done) return false;  // finished at once: carry on
  ps->awaited = child_state;
  suspendOn(parent, WaitKind::OtherRoutine);
  return true;
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

void RoutineState::finish() {
  if (done) return;
  if (running) {
    stopRequested = true;  // the frame is in use: end it when it suspends
    return;
  }
  // Set before the frame is destroyed, so a local's destructor that calls finish again returns at
  // once.
  done = true;
  if (handle) {
    handle.destroy();
    handle = {};
  }
}

bool RoutineHandle::finished() const {
  auto s = state_.lock();
  return !s || s->done;
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const {
  waiting.promise().state->awaited = state_;
  suspendOn(waiting, WaitKind::OtherRoutine);
}

void NextFrame::await_suspend(Routine::Handle h) const { suspendOn(h, WaitKind::NextFrame); }

void EndOfFrame::await_suspend(Routine::Handle h) const { suspendOn(h, WaitKind::EndOfFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  // Stored as a moment, not a span: 2 seconds asked for at time 10 gives 12. Zero or less still
  // waits for the next frame, because isReady checks the frame first.
  h.promise().state->until = clockOf(h).time() + seconds;
  suspendOn(h, WaitKind::GameTime);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().state->until = clockOf(h).realtimeSinceStartup() + seconds;
  suspendOn(h, WaitKind::RealTime);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().state->condition = std::move(condition);
  suspendOn(h, WaitKind::Condition);
}

namespace routines {

std::shared_ptr<RoutineState> start(RoutineHost& owner, std::string name, Routine routine) {
  if (!routine.valid()) return nullptr;
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.release();
  s->owner = &owner;
  s->clock = &owner.routineClock();
  s->name = std::move(name);
  // Waits reach their state through the promise, so this must be set before the first resume. The
  // host adopts the routine before it runs, and the state returned may already be done.
  s->handle.promise().state = s.get();
  owner.adoptRoutine(s);
  resume(*s);
  return s;
}

bool isReady(const RoutineState& s, RoutinePass pass, std::uint64_t passId) {
  if (s.done || s.running) return false;
  // This pass skips the frame check, so a routine can resume at the end of the frame it suspended
  // in; suspendedPass holds it back within the same pass.
  if (pass == RoutinePass::EndOfFrame) return s.wait == WaitKind::EndOfFrame && s.suspendedPass != passId;
  if (s.wait == WaitKind::EndOfFrame) return false;
  const Clock& clock = *s.clock;
  if (s.suspendedFrame >= clock.frameCount()) return false;
  switch (s.wait) {
    case WaitKind::Running:
    case WaitKind::EndOfFrame: return false;
    case WaitKind::NextFrame: return true;
    // The margin absorbs rounding: ten steps of 0.1 add up to slightly under 1.0 and still end a
    // wait until 1.0.
    case WaitKind::GameTime: return clock.time() + 1e-9 >= s.until;
    case WaitKind::RealTime: return clock.realtimeSinceStartup() + 1e-9 >= s.until;
    case WaitKind::Condition: return !s.condition || s.condition();
    case WaitKind::OtherRoutine: {
      auto other = s.awaited.lock();
      // A routine whose state is gone counts as finished, so its waiter does not hang.
      return !other || other->done;
    }
  }
  return false;
}

void resume(RoutineState& s) {
  s.running = true;
  // The old wait is cleared before resuming because the coroutine records its next one during that
  // call.
  s.wait = WaitKind::Running;
  s.condition = nullptr;
  s.awaited.reset();
  s.handle.resume();
  // Must be reset before finish, which would otherwise just request a stop again.
  s.running = false;
  if (s.handle.done() || s.stopRequested) {
    s.stopRequested = false;
    s.finish();
  }
}

}  // namespace routines
}  // namespace engine
