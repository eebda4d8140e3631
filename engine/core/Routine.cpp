/*
 * Runs coroutines as routines that span many frames. Each awaiter records in the promise what it
 * waits for, and the scheduler reads that back to decide when to resume. Start drives a new
 * routine up to its first wait; ResumeDue later scans the entries and drives those whose wait is
 * over. Stopping only marks an entry while its code or a resume pass is on the stack, because
 * removing the entry frees the coroutine frame.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// The coroutine then goes to its final suspend, so Drive sees it as done, just like a normal
// return. A nested routine that throws hands control back to its outer one, which does not see the
// exception.
void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine ended with an exception: ") + e.what());
  } catch (...) {
    Log::Error("A routine ended with an exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The frame held so far has no other owner, so it is freed before the handle is overwritten.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

// Frees the frame unless release() has passed it on, as Start does when an entry takes it over.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> outer) {
  // The inner frame stays owned by this temporary, which lives in the outer frame until the
  // co_await completes: ending or stopping the outer routine frees the inner one too.
  outer.promise().wait = WaitKind::Nested;
  // Drive follows this link to start the inner routine at once, and the parent link to come back
  // when it ends.
  outer.promise().nested = handle_;
  outer.promise().frame = Time::frameCount();
  handle_.promise().parent = outer;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::WaitKind::NextFrame;
  h.promise().frame = Time::frameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::WaitKind::Seconds;
  // At clock 10.0 a wait of 2 seconds gives 12.0. A zero or negative wait still lasts until a
  // later frame, because IsDue checks the frame number first.
  h.promise().resumeAt = Time::timeAsDouble() + seconds;
  h.promise().frame = Time::frameCount();
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::WaitKind::SecondsRealtime;
  h.promise().resumeAt = Time::unscaledTimeAsDouble() + seconds;
  h.promise().frame = Time::frameCount();
}

// Reached only when await_ready found the condition false or empty. The promise takes the
// condition over so that IsDue can test it on later frames.
void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().wait = Routine::WaitKind::Until;
  h.promise().condition = std::move(condition);
  h.promise().frame = Time::frameCount();
}

bool RoutineHandle::running() const { return Engine::Get().routines().IsRunning(*this); }

// ---- scheduler ----

struct RoutineScheduler::Entry {
  uint64_t id = 0;
  Ref<Component> owner;
  // Only compared, never dereferenced, so StopAll can match by address while the weak owner
  // reference tells whether the component still exists.
  const Component* ownerKey = nullptr;
  Routine::Handle top;
  bool running = false;
  bool finished = false;
  bool stopped = false;
  ~Entry() {
    // Destroying the outermost frame also destroys the nested routines, as each is held by a
    // temporary in the frame that awaits it.
    if (top) top.destroy();
  }
};

namespace {
Routine::Handle Innermost(Routine::Handle h) {
  while (h.promise().wait == Routine::WaitKind::Nested && h.promise().nested) h = h.promise().nested;
  return h;
}

bool IsDue(Routine::promise_type& p) {
  // A routine suspended in frame 100 is not due before frame 101, which also keeps one started
  // during a pass from resuming in that same pass.
  if (p.frame >= Time::frameCount()) return false;
  switch (p.wait) {
    // With resumeAt at 2.0 a clock of 1.999995 already counts, because the slack of 0.00001 lifts
    // it to 2.000005.
    case Routine::WaitKind::Seconds: return Time::timeAsDouble() + Time::kScheduleSlack >= p.resumeAt;
    case Routine::WaitKind::SecondsRealtime: return Time::unscaledTimeAsDouble() + Time::kScheduleSlack >= p.resumeAt;
    case Routine::WaitKind::Until: return !p.condition || p.condition();
    default: return true;
  }
}
}  // namespace

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

// Resumes the innermost routine and goes on until the chain waits, ends or is stopped. Returns
// true only if the routine is still alive and waiting.
bool RoutineScheduler::Drive(Entry& e) {
  e.running = true;
  Routine::Handle cur = Innermost(e.top);
  for (;;) {
    // Cleared before the resume so that the value read afterwards comes from this run and not from
    // the previous wait.
    cur.promise().wait = Routine::WaitKind::None;
    cur.promise().condition = nullptr;
    cur.resume();
    if (e.stopped) break;
    if (!cur.done()) {
      if (cur.promise().wait == Routine::WaitKind::Nested) {
        cur = cur.promise().nested;  // a nested routine starts at once
        continue;
      }
      break;
    }
    if (cur == e.top) {
      e.finished = true;
      break;
    }
    Routine::Handle parent = cur.promise().parent;
    // The outer routine destroys the inner frame once it resumes, so the pointer to it is dropped
    // first.
    parent.promise().nested = {};
    cur = parent;  // the outer routine goes on in the same frame
  }
  e.running = false;
  return !e.finished && !e.stopped;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto entry = std::make_unique<Entry>();
  // Ids count up from 1, which leaves 0 for a handle that refers to no routine.
  entry->id = nextId_++;
  entry->owner = Ref<Component>(owner);
  entry->ownerKey = owner;
  entry->top = routine.release();
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  RoutineHandle handle(e.id);
  // The vector may grow while it runs (it may start others): keep the entry by pointer.
  Entry* self = &e;
  Drive(*self);
  // During a resume pass the ended entry stays for the sweep in ResumeDue, since erasing here
  // would shift the indexes being walked.
  if (!resuming_ && (self->finished || self->stopped)) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [self](const auto& p) { return p.get() == self; });
    if (it != entries_.end()) entries_.erase(it);
  }
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.id != handle.id_) continue;
    e.stopped = true;
    // Erasing destroys the frame, which must not happen to code that is still executing. In that
    // case Start or ResumeDue removes the marked entry later.
    if (!resuming_ && !e.running) entries_.erase(entries_.begin() + static_cast<long>(i));
    return;
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->ownerKey == owner) e->stopped = true;
  if (resuming_) return;
  std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running; });
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
  if (handle.id_ == 0) return false;
  for (const auto& e : entries_)
    if (e->id == handle.id_) return !e->stopped && !e->finished;
  return false;
}

void RoutineScheduler::ResumeDue() {
  resuming_ = true;
  // The size is read again on each turn because a resumed routine may start others and grow the
  // vector.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->stopped || e->finished) continue;
    if (!e->owner) {
      e->stopped = true;
      continue;
    }
    Routine::Handle cur = Innermost(e->top);
    if (!IsDue(cur.promise())) continue;
    Drive(*e);
  }
  resuming_ = false;
  std::erase_if(entries_, [](const auto& e) { return (e->stopped || e->finished) && !e->running; });
}

int RoutineScheduler::count() const {
  // Ended entries can stay in the list until the sweep, so they are filtered out here.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->stopped && !e->finished;
  }));
}

// nextId_ is not reset, so a handle from before the clear cannot match a routine started after it.
void RoutineScheduler::Clear() {
  resuming_ = false;
  entries_.clear();
}

}  // namespace engine
