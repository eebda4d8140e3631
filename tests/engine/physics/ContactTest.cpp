// Contact callbacks: enter once, stay every step while touching, exit once, on both objects;
// collisions carry their points, normals and approach velocity; whatever a callback destroys or
// deactivates, the world goes on and every enter gets its exit.

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

TEST_F(PhysicsTest, TriggerSeesABodyPassEnterStayExit) {
  BoxCollider2D* gate = StaticBox("Gate", {0, 0}, {1, 1});
  gate->SetIsTrigger(true);
  Rigidbody2D* ball = Ball("Ball", {-3, 0});
  ball->SetGravityScale(0);
  // Starting at x = -3, 60 steps at 6 units/s carry the ball to about x = 3, so it crosses the
  // whole gate and the exit falls inside the run.
  ball->SetVelocity({6, 0});
  ContactProbe* atGate = Probe(gate);
  ContactProbe* atBall = Probe(ball);
  Simulate(60);

  for (ContactProbe* p : {atGate, atBall}) {
    EXPECT_EQ(p->triggerEnter, 1);
    EXPECT_EQ(p->triggerExit, 1);
    // Overlapping while |x| < 0.75 at 6 units/s: 15 steps, the first of which is the enter.
    EXPECT_NEAR(p->triggerStay, 14, 1);
    // The counts alone would pass if callbacks came out of order; the journal's ends show the
    // enter came first and the exit last.
    EXPECT_EQ(p->journal.front(), "+T");
    EXPECT_EQ(p->journal.back(), "-T");
    EXPECT_EQ(p->collisionEnter, 0);
  }
  EXPECT_NEAR(ball->velocity().x, 6.0f, 1e-4f) << "a trigger pushes nothing";
}

TEST_F(PhysicsTest, CollisionCarriesPointsNormalsAndApproachVelocity) {
  BoxCollider2D* floor = Floor(0);
  Rigidbody2D* ball = Ball("Ball", {0, 2});
  ContactProbe* atBall = Probe(ball);
  ContactProbe* atFloor = Probe(floor);
  Simulate(60);

  ASSERT_EQ(atBall->collisionEnter, 1);
  // This is a reference into the probe, not a copy, so a second enter could change what it shows.
  // The assertion of exactly one enter ties it to the landing.
  const Collision2D& seen = atBall->lastEnter;
  EXPECT_EQ(seen.collider.get(), floor) << "collider is the other side's";
  EXPECT_EQ(seen.otherCollider.get(), ball->GetComponent<Collider2D>());
  EXPECT_EQ(seen.gameObject(), floor->gameObject());
  EXPECT_EQ(seen.otherRigidbody.get(), ball);
  EXPECT_EQ(seen.rigidbody.get(), nullptr) << "the floor is static";
  ASSERT_GE(seen.contactCount(), 1);
  EXPECT_TRUE(Near(seen.GetContact(0).normal, {0, 1}, 1e-3f)) << "from the floor towards the ball";
  EXPECT_NEAR(seen.GetContact(0).point.y, 0.0f, 0.05f);
  // Dropped from 1.75 above contact: about sqrt(2 g h) = 5.9 units/s when it arrives.
  EXPECT_NEAR(seen.relativeVelocity.y, 5.86f, 0.3f) << "measured before the solver stopped the ball";
  EXPECT_NEAR(seen.GetContact(0).relativeVelocity.y, seen.relativeVelocity.y, 0.1f);

  ASSERT_EQ(atFloor->collisionEnter, 1);
  EXPECT_TRUE(Near(atFloor->lastEnter.GetContact(0).normal, {0, -1}, 1e-3f));
  EXPECT_NEAR(atFloor->lastEnter.relativeVelocity.y, -5.86f, 0.3f);
  // The fall takes about 0.6 s, or 36 of the 60 steps, which leaves some 24 steps of contact; 15
  // allows for the ball falling asleep before the end.
  EXPECT_GT(atBall->collisionStay, 15) << "stays every step while resting, until it sleeps";
  EXPECT_EQ(atBall->collisionStay, atFloor->collisionStay);
}

TEST_F(PhysicsTest, CallbacksMayDestroyOrDeactivateAnythingAndExitsStillBalance) {
  struct Case {
    const char* what;
    // Runs inside the ball's OnCollisionEnter2D with the ball and the crate it landed on.
    void (*act)(GameObject* ball, GameObject* crate);
    bool ballGone;
  };
  const Case cases[] = {
      {"destroy self at frame end", [](GameObject* b, GameObject*) { Object::Destroy(b); }, true},
      {"destroy self now", [](GameObject* b, GameObject*) { Object::DestroyImmediate(b); }, true},
      {"deactivate self", [](GameObject* b, GameObject*) { b->SetActive(false); }, true},
      {"disable own collider", [](GameObject* b, GameObject*) { b->GetComponent<Collider2D>()->SetEnabled(false); },
       true},
      {"destroy the other now", [](GameObject*, GameObject* c) { Object::DestroyImmediate(c); }, false},
      {"deactivate the other", [](GameObject*, GameObject* c) { c->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    // The reset discards the previous case's world, so the fixture's scene must be set again
    // before anything below uses it.
    scene = Engine::Get().scenes().CreateScene("Main");
    scene->autoSimulation = true;
    BoxCollider2D* floor = Floor(0);
    ContactProbe* atFloor = Probe(floor);
    Rigidbody2D* crate = Crate("Crate", {0, 0.5f});
    ContactProbe* atCrate = Probe(crate);
    Rigidbody2D* ball = Ball("Ball", {0.1f, 2});
    // The callback may destroy either object, so these handles, which test false once their object
    // is gone, decide whether the raw pointers can still be used.
    Ref<GameObject> ballObject(ball->gameObject());
    Ref<GameObject> crateObject(crate->gameObject());
    ContactProbe* atBall = Probe(ball);
    atBall->onCollisionEnter = [&, act = c.act](const Collision2D& hit) {
      // With the crate gone the ball goes on to hit the floor and this callback runs again; the
      // check keeps the action from running a second time with a destroyed crate.
      if (hit.gameObject() == crateObject.get()) act(ballObject.get(), crateObject.get());
    };
    // Stepping whole engine frames gives the deferred Destroy a frame end to act at. The ball
    // reaches the crate after about 23 steps, so 90 also leave time for the further drop to the
    // floor.
    Engine::Get().Step(90);
    // The order of the tests matters: a destroyed ball stops the expression at the handle, before
    // the raw pointer is followed.
    EXPECT_EQ(bool(ballObject) && ballObject->activeInHierarchy() && ball->GetComponent<Collider2D>()->enabled(),
              !c.ballGone);
    // One thing rests on the floor in the end (the crate, or the ball once the crate is gone).
    EXPECT_EQ(atFloor->collisionEnter - atFloor->collisionExit, 1);
    if (c.ballGone) {
      // The crate's probe is read only in this branch, because in the other one the crate may have
      // been destroyed along with it.
      EXPECT_EQ(atCrate->collisionExit, 1) << "the crate hears the ball leave";
    } else {
      EXPECT_NEAR(ball->position().y, 0.25f, 0.05f) << "with the crate gone the ball lands on the floor";
    }
  }
}

TEST_F(PhysicsTest, LeavingTheWorldWhileTouchingSendsTheExits) {
  struct Case {
    const char* how;
    void (*leave)(Rigidbody2D* ball, Scene* elsewhere);
  };
  const Case cases[] = {
      {"deactivated", [](Rigidbody2D* b, Scene*) { b->gameObject()->SetActive(false); }},
      {"destroyed", [](Rigidbody2D* b, Scene*) { Object::DestroyImmediate(b->gameObject()); }},
      {"collider destroyed", [](Rigidbody2D* b, Scene*) { Object::DestroyImmediate(b->GetComponent<Collider2D>()); }},
      {"moved to another scene",
       [](Rigidbody2D* b, Scene* s) { Engine::Get().scenes().MoveGameObjectToScene(b->gameObject(), s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Engine::Reset();
    scene = Engine::Get().scenes().CreateScene("Main");
    Scene* other = Engine::Get().scenes().CreateScene("Other");
    BoxCollider2D* pool = StaticBox("Pool", {0, 0}, {4, 4});
    pool->SetIsTrigger(true);
    BoxCollider2D* floor = Floor(-2);
    ContactProbe* atPool = Probe(pool);
    ContactProbe* atFloor = Probe(floor);
    // The ball's bottom sits at -2, on the floor and inside the pool, so a collision pair and a
    // trigger pair are both open when it leaves.
    Rigidbody2D* ball = Ball("Ball", {0, -1.75f});
    Simulate(10);
    ASSERT_EQ(atPool->triggerEnter, 1);
    ASSERT_EQ(atFloor->collisionEnter, 1);
    c.leave(ball, other);
    // Checked before any further step: the exits have to arrive during the leaving call itself,
    // not at the next simulation.
    EXPECT_EQ(atPool->triggerExit, 1);
    EXPECT_EQ(atFloor->collisionExit, 1);
    Simulate(10);
    EXPECT_EQ(atPool->triggerExit, 1) << "and only once";
    EXPECT_EQ(atFloor->collisionExit, 1);
    EXPECT_EQ(world()->touchingPairCount(), 0);
  }
}

TEST_F(PhysicsTest, RewritingAnOutlineKeepsItsContactsGoing) {
  GameObject* water = Spawn("Water", {0, 0});
  auto* outline = water->AddComponent<PolygonCollider2D>();
  outline->SetIsTrigger(true);
  Rigidbody2D* ball = Ball("Ball", {0, -0.5f});
  ball->SetGravityScale(0);
  // A sleeping body gets no stay callbacks, which would spoil the exact count below.
  ball->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  ContactProbe* atBall = Probe(ball);
  for (int step = 0; step < 30; ++step) {
    // A wavy top edge, as a water surface rewrites its trigger every step.
    std::vector<Vector2> path;
    // The top edge stays between 0.45 and 0.55, well above the ball at -0.5, so the overlap never
    // really ends and any exit would come from the rewrite itself.
    for (int i = 0; i <= 10; ++i) path.emplace_back(i * 0.2f - 1, 0.5f + 0.05f * std::sin(step * 0.3f + i));
    path.emplace_back(1, -1.5f);
    path.emplace_back(-1, -1.5f);
    outline->SetPath(0, path);
    Simulate(1);
  }
  EXPECT_EQ(atBall->triggerEnter, 1);
  EXPECT_EQ(atBall->triggerExit, 0);
  // 30 steps, less the first, which sends the enter.
  EXPECT_EQ(atBall->triggerStay, 29);
}

TEST_F(PhysicsTest, SteppingAWorldFromItsOwnCallbackIsRefused) {
  LogCapture log;
  BoxCollider2D* floor = Floor(0);
  Rigidbody2D* ball = Ball("Ball", {0, 0.5f});
  ContactProbe* atBall = Probe(ball);
  // The nested step runs while the outer one is still delivering callbacks. It must be refused
  // without upsetting the outer step, so the ball still settles and stays in contact.
  atBall->onCollisionEnter = [this](const Collision2D&) { scene->Simulate(kDt); };
  Simulate(60);
  EXPECT_EQ(atBall->collisionEnter, 1);
  EXPECT_EQ(log.Count("stepped from its own contact callbacks"), 1);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.02f);
  EXPECT_EQ(floor->IsTouching(ball->GetComponent<Collider2D>()), true);
}

TEST_F(PhysicsTest, SleepingBodiesSendNoStay) {
  BoxCollider2D* floor = Floor(0);
  // The box starts 0.02 above its resting height, so it lands and settles early enough to be
  // asleep by step 120.
  Rigidbody2D* box = Crate("Box", {0, 0.52f});
  ContactProbe* atFloor = Probe(floor);
  Simulate(120);
  ASSERT_TRUE(box->IsSleeping());
  const int stays = atFloor->collisionStay;
  Simulate(60);
  EXPECT_EQ(atFloor->collisionStay, stays);
  EXPECT_EQ(atFloor->collisionExit, 0) << "asleep is still touching";
  box->WakeUp();
  Simulate(1);
  // Waking resumes the same contact: one step adds exactly one stay.
  EXPECT_EQ(atFloor->collisionStay, stays + 1);
}

}  // namespace
}  // namespace physicstest
