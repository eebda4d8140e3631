// Routines: each wait resumes on the right frame and clock, nesting hands control back in the same
// frame, and every way of ending one (stop, stop all, owner gone or switched off, stopping itself)
// really ends it.

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::NextFrame;
using engine::Object;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using Entries = std::vector<std::string>;

// "text@frame": what ran, and in which frame.
void Note(Journal* j, const std::string& text) { j->Add(text + "@" + std::to_string(Time::frameCount())); }

// Notes before it waits, so the first note is written inside StartCoroutine. After the last note
// it still waits once: with times = 3 it ends on the third frame after its start.
Routine Ticker(Journal* j, std::string tag, int times) {
  for (int i = 0; i < times; ++i) {
    Note(j, tag);
    co_await NextFrame{};
  }
}

// With 0 frames it never waits and runs from start to end inside the caller's co_await.
Routine Inner(Journal* j, int frames) {
  Note(j, "inner start");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  Note(j, "inner end");
}

Routine Outer(Journal* j) {
  Note(j, "outer start");
  co_await Inner(j, 2);
  Note(j, "outer resumed");
  co_await Inner(j, 0);  // ends without waiting: no frame lost
  Note(j, "outer end");
}

// Adds a third level, so that control has to pass back through two finished routines in a row.
Routine Deep(Journal* j) {
  co_await Outer(j);
  Note(j, "deep end");
}

using RoutineTest = CoreTest;

TEST_F(RoutineTest, NextFrameResumesOnTheFollowingFrameWhereverItStarted) {
  for (Moment moment : {Moment::Start, Moment::FixedUpdate, Moment::Update, Moment::LateUpdate}) {
    SCOPED_TRACE(MomentName(moment));
    Engine::Reset();
    journal.Clear();
    Probe* p = Spawn("P");
    bool started = false;
    // The action comes every frame, so the flag keeps it to one routine.
    p->When(moment, [&](Probe& self) {
      if (!started) self.StartCoroutine(Ticker(&journal, "t", 3));
      started = true;
    });
    Step(4);
    // A routine started before this frame's routine pass must not be resumed by that pass, or t@1
    // would appear twice. One started in LateUpdate has missed the pass and still resumes in frame
    // 2.
    EXPECT_EQ(journal.Matching("t@"), (Entries{"t@1", "t@2", "t@3"}));
  }
  // Started between frames: the next frame is frame 1.
  Engine::Reset();
  journal.Clear();
  Spawn("P")->StartCoroutine(Ticker(&journal, "t", 2));
  Step(3);
  EXPECT_EQ(journal.Matching("t@"), (Entries{"t@0", "t@1"}));
}

TEST_F(RoutineTest, TimedWaitsUseTheirOwnClock) {
  enum class Clock { Frame, Real };
  struct Case {
    Clock clock;
    float seconds;
    double delta, realDelta;
    int resumeFrame;       // counted from the frame it started in
    int startAfter = 0;    // headless frames run first, so the clocks are far from zero
  };
  // The expected frame is the first at which the clock has covered the wait: 0.5 s at 1/60 s is 30
  // frames, while capped frames reach 1/3 and then 2/3 s, so 2. A wait of 0 still takes one frame.
  // Near 600 s floats are about 0.00006 apart, enough to make 0.1 s come out a frame off if the
  // end were compared in float.
  const Case cases[] = {
      {Clock::Frame, 0.5f, 1 / 60.0, 1 / 60.0, 30},
      {Clock::Frame, 0.5f, 1 / 60.0, 1.0, 30},  // real time does not hurry it
      {Clock::Frame, 0.5f, 1.0, 1.0, 2},        // capped frames of 1/3 s
      {Clock::Frame, 0.0f, 1 / 60.0, 1 / 60.0, 1},
      {Clock::Frame, 0.1f, 1 / 60.0, 1 / 60.0, 6, 1},
      {Clock::Frame, 0.1f, 1 / 60.0, 1 / 60.0, 6, 60 * 600 + 1},  // ten minutes in: float time is coarse
      {Clock::Real, 0.5f, 1 / 60.0, 1 / 60.0, 30},
      {Clock::Real, 0.5f, 0.0, 0.25, 2},  // a stopped frame clock does not hold it
      {Clock::Real, 0.5f, 1.0, 0.01, 50},
      {Clock::Real, 0.1f, 1 / 60.0, 1 / 60.0, 6, 60 * 600 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.clock == Clock::Frame ? "frame " : "real ") << c.seconds << " s, frames of "
                                    << c.delta << "/" << c.realDelta << ", after " << c.startAfter);
    Engine::Reset();
    journal.Clear();
    // All it needs comes in as parameters, which the coroutine copies into its own frame; captures
    // would stay in the lambda object and depend on its lifetime.
    auto wait = [](Journal* j, Clock clock, float seconds) -> Routine {
      if (clock == Clock::Frame) co_await WaitForSeconds(seconds);
      else co_await WaitForSecondsRealtime(seconds);
      Note(j, "resumed");
    };
    Step(c.startAfter);
    Spawn("P")->StartCoroutine(wait(&journal, c.clock, c.seconds));
    // Two frames more than needed, so a late or second resume would show as well.
    for (int i = 0; i < c.resumeFrame + 2; ++i) Frame(c.delta, c.realDelta);
    EXPECT_EQ(journal.Matching("resumed"), Entries{"resumed@" + std::to_string(c.startAfter + c.resumeFrame)});
  }
}

TEST_F(RoutineTest, WaitUntilChecksAfterEveryUpdate) {
  for (Moment setter : {Moment::Update, Moment::LateUpdate}) {
    SCOPED_TRACE(MomentName(setter));
    Engine::Reset();
    journal.Clear();
    Probe* p = Spawn("P");
    bool ready = false;
    p->When(setter, [&](Probe& self) {
      // The flag goes up in frame 3 and stays up, so the frame of the note tells which check saw
      // it first.
      if (Time::frameCount() == 3) ready = true;
    });
    auto until = [](Journal* j, const bool* flag) -> Routine {
      // The condition keeps a pointer to the test's own variable, which therefore has to outlive
      // the wait.
      co_await WaitUntil([flag] { return *flag; });
      Note(j, "ready");
    };
    p->StartCoroutine(until(&journal, &ready));
    Step(5);
    // Routines run between Update and LateUpdate.
    EXPECT_EQ(journal.Matching("ready"), Entries{setter == Moment::Update ? "ready@3" : "ready@4"});
  }
}

TEST_F(RoutineTest, ANestedRoutineHandsBackInTheFrameItEnds) {
  Probe* p = Spawn("P");
  // Runs down through all three levels to the first wait before it returns, hence the two notes at
  // frame 0.
  RoutineHandle h = p->StartCoroutine(Deep(&journal));
  EXPECT_TRUE(h.running());
  Step(4);
  // The first Inner waits two frames; from its end in frame 2 everything up to "deep end" follows
  // without another frame passing.
  EXPECT_EQ(journal.Matching("@"), (Entries{"outer start@0", "inner start@0", "inner end@2", "outer resumed@2",
                                           "inner start@2", "inner end@2", "outer end@2", "deep end@2"}));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(Engine::Get().routines().count(), 0);

  // Stopped while the innermost one waits: no part of it runs again.
  journal.Clear();
  h = p->StartCoroutine(Deep(&journal));
  Step();
  // The handle belongs to the outermost routine, yet stopping it must also end the nested ones
  // waiting below it.
  p->StopCoroutine(h);
  EXPECT_FALSE(h.running());
  Step(4);
  // Just the two start notes, written before the first wait.
  EXPECT_EQ(journal.Matching("@").size(), 2u);
}

TEST_F(RoutineTest, StoppingOneOrAll) {
  Probe* p = Spawn("P");
  Probe* other = Spawn("Other");
  RoutineHandle a = p->StartCoroutine(Ticker(&journal, "a", 100));
  RoutineHandle b = p->StartCoroutine(Ticker(&journal, "b", 100));
  RoutineHandle c = other->StartCoroutine(Ticker(&journal, "c", 100));
  Step();
  p->StopCoroutine(a);
  EXPECT_FALSE(a.running());
  EXPECT_TRUE(b.running());
  Step();
  // One note at the start and one per frame: a had a single frame before its stop, b had two.
  EXPECT_EQ(journal.Matching("a@").size(), 2u);
  EXPECT_EQ(journal.Matching("b@").size(), 3u);

  p->StopAllCoroutines();
  EXPECT_FALSE(b.running());
  EXPECT_TRUE(c.running()) << "only the owner's routines";
  Step();
  EXPECT_EQ(journal.Matching("b@").size(), 3u);
  EXPECT_EQ(journal.Matching("c@").size(), 4u);
  p->StopCoroutine(a);  // already stopped: nothing happens
  // Only c is left; the second stop of a must not touch it.
  EXPECT_EQ(Engine::Get().routines().count(), 1);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
  struct Case {
    const char* name;
    std::function<void(Probe*)> act;
    bool keepsRunning;
  };
  // Switching off the component alone keeps its routines; losing the object, its activity or the
  // component itself ends them.
  const Case cases[] = {
      {"destroyed", [](Probe* p) { Object::Destroy(p); }, false},
      {"object destroyed", [](Probe* p) { Object::Destroy(p->gameObject()); }, false},
      {"destroyed at once", [](Probe* p) { Object::DestroyImmediate(p->gameObject()); }, false},
      {"object deactivated", [](Probe* p) { p->gameObject()->SetActive(false); }, false},
      {"parent deactivated", [](Probe* p) { p->transform()->parent()->gameObject()->SetActive(false); }, false},
      {"component disabled", [](Probe* p) { p->SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    journal.Clear();
    GameObject* parent = GameObject::Create("Parent");
    Probe* p = Spawn("P", parent->transform());
    // Some cases destroy the probe, and afterwards only the Ref can tell whether p may still be
    // used.
    engine::Ref<Probe> ref(p);
    RoutineHandle h = p->StartCoroutine(Ticker(&journal, "t", 100));
    Step(2);
    c.act(p);
    // A deferred destroy takes effect at the end of this frame, so the routine may tick once more
    // here. The count is therefore taken after the Step.
    Step();
    const size_t after = journal.Matching("t@").size();
    EXPECT_EQ(h.running(), c.keepsRunning);
    if (ref) {  // coming back does not bring the routine back
      ref->SetEnabled(true);
      ref->gameObject()->SetActive(true);
      parent->SetActive(true);
    }
    Step(3);
    // Three frames add three notes if the routine lives on, and none if it ended, even though
    // everything was switched on again.
    EXPECT_EQ(journal.Matching("t@").size(), after + (c.keepsRunning ? 3 : 0));
  }
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrItsSiblings) {
  Probe* p = Spawn("P");
  RoutineHandle self;
  auto stopsItself = [](Journal* j, Probe* owner, RoutineHandle* handle) -> Routine {
    // The wait has to come first: the body starts inside StartCoroutine, before the returned
    // handle is stored in self.
    co_await NextFrame{};
    // A stop from inside does not cut the routine off in mid-run; it goes on to its next wait and
    // is not resumed from there.
    owner->StopCoroutine(*handle);
    Note(j, "runs to its wait");
    co_await NextFrame{};
    Note(j, "never");
  };
  self = p->StartCoroutine(stopsItself(&journal, p, &self));
  p->StartCoroutine(Ticker(&journal, "sibling", 100));
  Step(3);
  EXPECT_EQ(journal.Matching("runs to its wait"), Entries{"runs to its wait@1"});
  EXPECT_TRUE(journal.Matching("never").empty());
  // One note at the start and one in each of three frames, untouched by the other routine's stop.
  EXPECT_EQ(journal.Matching("sibling").size(), 4u);

  auto stopsAll = [](Journal* j, Probe* owner) -> Routine {
    co_await NextFrame{};
    owner->StopAllCoroutines();
    Note(j, "stopped all");
    co_await NextFrame{};
    Note(j, "never");
  };
  // Started in frame 3 and behind the sibling, so in frame 4 the sibling is resumed first and gets
  // its fifth note in.
  p->StartCoroutine(stopsAll(&journal, p));
  Step(3);
  EXPECT_EQ(journal.Matching("stopped all"), Entries{"stopped all@4"});
  EXPECT_TRUE(journal.Matching("never").empty());
  EXPECT_EQ(journal.Matching("sibling").size(), 5u) << "the sibling ran in frame 4 before the stop";
  EXPECT_EQ(Engine::Get().routines().count(), 0);
}

TEST_F(RoutineTest, ARoutineMayStartAnother) {
  Probe* p = Spawn("P");
  auto spawner = [](Journal* j, Probe* owner) -> Routine {
    co_await NextFrame{};
    // The child runs to its first wait inside this call, so its note comes before "spawner end".
    // The pass now under way must not resume it again in frame 1.
    owner->StartCoroutine(Ticker(j, "child", 3));
    Note(j, "spawner end");
  };
  p->StartCoroutine(spawner(&journal, p));
  Step(4);
  EXPECT_EQ(journal.Matching("@"), (Entries{"child@1", "spawner end@1", "child@2", "child@3"}));
}

TEST_F(RoutineTest, AThrowingRoutineEndsAndIsLogged) {
  Probe* p = Spawn("P");
  auto throws = [](Journal* j) -> Routine {
    co_await NextFrame{};
    Note(j, "before");
    throw std::runtime_error("boom");
  };
  engine::LogCapture log;
  engine::Log::SetQuiet(true);
  RoutineHandle h = p->StartCoroutine(throws(&journal));
  // Started after the throwing routine, so its three notes show that the exception neither leaves
  // the Step nor keeps later routines from running.
  p->StartCoroutine(Ticker(&journal, "other", 3));
  Step(3);
  engine::Log::SetQuiet(false);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(log.Count("A routine ended with an exception: boom"), 1);
  EXPECT_EQ(journal.Matching("other").size(), 3u);
}

TEST_F(RoutineTest, AnInactiveObjectStartsNoRoutine) {
  Probe* p = Spawn("P");
  p->gameObject()->SetActive(false);
  // Not even the part before the first wait runs, so t@0 is missing too, and the handle that comes
  // back is not running.
  RoutineHandle h = p->StartCoroutine(Ticker(&journal, "t", 3));
  Step(2);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(journal.Matching("t@").empty());
  EXPECT_EQ(Engine::Get().routines().count(), 0);
}

}  // namespace
}  // namespace coretest
