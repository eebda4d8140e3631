#pragma once
// Routines: multi-frame behaviour written as C++20 coroutines and run by the frame loop.
//
//   Routine Blink() {
//     for (;;) {
//       co_await WaitForSeconds(2.0f);        // frame clock
//       co_await NextFrame{};                 // resume next frame
//       co_await WaitForSecondsRealtime(0.1f);// unscaled real time
//       co_await WaitUntil([this] { return ready; });
//       co_await Other();                     // run a nested routine to its end
//     }
//   }
//   RoutineHandle h = StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the frame's routine step (after
// Update). It ends when it returns, when stopped (handle, or all of its owner's), or when its
// owner is destroyed or deactivated. Capture only what outlives the owner or the owner itself.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;
class RoutineScheduler;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// What the routine waits for before its next resume.
  enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, Nested };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;                 // Seconds / SecondsRealtime: clock value to resume at
    std::function<bool()> condition;     // Until
    Handle nested;                       // Nested: the inner routine being driven
    Handle parent;                       // set on a nested routine
    int64_t frame = 0;                   // frame in which it suspended: resumes on a later one

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Awaiting a routine runs it nested: the outer one resumes when the inner one ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(std::coroutine_handle<promise_type> outer);
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// A weak handle to a running routine; `running()` is false once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;
  explicit operator bool() const { return running(); }
  void Reset() { id_ = 0; }
  uint64_t id() const { return id_; }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

/// Runs every routine of the process; owned by the Engine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  bool IsRunning(const RoutineHandle& handle) const;
  /// Resumes every routine whose wait is over (the frame's routine step).
  void ResumeDue();
  /// Number of live routines (tests, diagnostics).
  int count() const;
  void Clear();

 private:
  struct Entry;
  bool Drive(Entry& e);
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  bool resuming_ = false;
};

}  // namespace engine
