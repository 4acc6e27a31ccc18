#pragma once
// Timed routines: C++20 coroutines started on a component.
//
//   engine::Routine Fade(float seconds) {
//     co_await engine::WaitForSeconds(seconds);   // game time: stops at time scale 0
//     co_await engine::NextFrame{};
//   }
//   startRoutine("Fade", Fade(2));
//
// A routine runs at once up to its first wait. Waits of game time, real
// time, the next frame and conditions are resumed after the frame's
// updates; end-of-frame waits after the GUI pass. A routine never resumes in
// the frame it suspended in (but for end-of-frame waits). Routines end with
// their object (destroyed or deactivated) and can be stopped by the name
// they were started under. Destroying a suspended routine runs the
// destructors of its locals.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Clock;
struct RoutineState;

// What keeps and runs routines (a scene's component). Routines know their
// owner only through this, so they stand below the scene.
class RoutineHost {
 public:
  // Takes a routine that starts now; the host resumes it in the world's passes.
  virtual void adoptRoutine(std::shared_ptr<RoutineState> routine) = 0;
  // The clock the routine's waits count on.
  virtual const Clock& routineClock() const = 0;

 protected:
  ~RoutineHost() = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set when the routine is started
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // `co_await Child()` inside a routine starts Child on the same component
  // and waits for it to finish.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

 private:
  Handle handle_;
};

enum class WaitKind : std::uint8_t { Running, NextFrame, EndOfFrame, GameTime, RealTime, Condition, OtherRoutine };

// What one started routine is doing. Owned by its component.
struct RoutineState {
  Routine::Handle handle;
  RoutineHost* owner = nullptr;
  const Clock* clock = nullptr;  // the owner's, set when started
  std::string name;
  WaitKind wait = WaitKind::Running;
  double until = 0;                      // GameTime / RealTime: seconds on that clock
  std::function<bool()> condition;       // Condition: resume once it returns true
  std::weak_ptr<RoutineState> awaited;   // OtherRoutine
  std::int64_t suspendedFrame = 0;
  std::uint64_t suspendedPass = 0;
  bool running = false;
  bool stopRequested = false;
  bool done = false;

  ~RoutineState();
  void finish();  // ends the routine now, or as soon as it suspends if it is running
};

// A started routine as its starter sees it; awaitable from another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool finished() const;
  bool await_ready() const noexcept { return finished(); }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
  const std::weak_ptr<RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

// --- waits -----------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Seconds of game time (scaled by the time scale).
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Seconds of real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once per frame, from the next frame on.
//
// Trap: g++ 12 releases the temporaries of a co_await twice when the
// routine is destroyed while it waits there (its object ends, its scene
// unloads). A condition that owns something (a lambda holding a
// shared_ptr) is then released twice. Capture only plain pointers or
// references here, or poll with `while (!done) co_await NextFrame{};`.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// --- the runner, used by the hosts ----------------------------------------------

enum class RoutinePass { AfterUpdate, EndOfFrame };

namespace routines {
// Starts `routine` on `owner` under `name` and runs it to its first wait.
std::shared_ptr<RoutineState> start(RoutineHost& owner, std::string name, Routine routine);
// Resumes the routines of one pass whose waits are over.
bool isReady(const RoutineState& s, RoutinePass pass, std::uint64_t passId);
void resume(RoutineState& s);
}  // namespace routines

}  // namespace engine
