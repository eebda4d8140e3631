/*
 * Checks that an EventList calls reflected methods, bound in content or in code, as well as plain
 * listeners. The tests invoke the list and compare the calls recorded by a Receiver, including
 * after cloning, after a target is destroyed and when the list grows during a call.
 */
#include "TestTypes.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Instantiate.h"

namespace reflect_test {
namespace {

using EventListTest = ReflectTest;

// In binding order. The float 0.5 is recorded with six decimals.
const std::vector<std::string> kAllCalls = {"Ping", "SetValue 3", "SetAmount 0.500000", "SetFlag true", "Say hi",
                                            "Take Button"};

TEST_F(EventListTest, ContentBindingsCallMethodsWithTheirArguments) {
  GameObject* button = Instantiate(ContentLoader::LoadPrefab("prefabs/Events.json"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(log.Count(""), 0) << log.lines()[0].text;
  auto* receiver = Get<Receiver>(button, "Panel");
  GameObject* light = button->FindChild("Light");
  ASSERT_TRUE(receiver && light);

  Get<Probe>(button)->onFire.Invoke();
  EXPECT_EQ(receiver->calls, kAllCalls);
  EXPECT_FALSE(light->activeSelf());  // GameObject methods bind as type "GameObject"
}

TEST_F(EventListTest, ClonedBindingsTargetTheClone) {
  GameObject* original = Instantiate(ContentLoader::LoadPrefab("prefabs/Events.json"));
  // References inside the copied tree must move to the copy; otherwise invoking it would act on
  // the original's Panel and Light.
  GameObject* copy = Instantiate(original);
  Get<Probe>(copy)->onFire.Invoke();
  EXPECT_TRUE(Get<Receiver>(original, "Panel")->calls.empty());
  EXPECT_EQ(Get<Receiver>(copy, "Panel")->calls.back(), "Take Button");
  EXPECT_TRUE(original->FindChild("Light")->activeSelf());
  EXPECT_FALSE(copy->FindChild("Light")->activeSelf());
}

TEST_F(EventListTest, DestroyedTargetIsSkippedAndOthersStillRun) {
  GameObject* button = Instantiate(ContentLoader::LoadPrefab("prefabs/Events.json"));
  EventList& onFire = Get<Probe>(button)->onFire;
  int codeCalls = 0;
  onFire.AddListener([&] { ++codeCalls; });
  // Immediate destruction means the target is already gone when Invoke runs.
  Object::DestroyImmediate(button->FindChild("Panel"));
  onFire.Invoke();
  EXPECT_EQ(codeCalls, 1);
  EXPECT_FALSE(button->FindChild("Light")->activeSelf());

  // Removing listeners drops the code ones; content's stay.
  onFire.RemoveAllListeners();
  onFire.Invoke();
  EXPECT_EQ(codeCalls, 1);
  // Six calls on Panel plus the one on Light. Bindings whose target was destroyed are skipped by
  // Invoke but stay in the list.
  EXPECT_EQ(onFire.bindings().size(), 7u);
}

TEST_F(EventListTest, CodeCanBindReflectedMethodsAndListenersMayChangeTheList) {
  GameObject* go = GameObject::Create("Go");
  auto* receiver = go->AddComponent<Receiver>();
  EventList events;
  EXPECT_TRUE(events.AddBinding(receiver, "Ping"));
  EXPECT_FALSE(events.AddBinding(receiver, "Fly"));
  MethodArg wrongKind;
  wrongKind.kind = ArgKind::Bool;
  EXPECT_FALSE(events.AddBinding(receiver, "SetValue", wrongKind));
  // A listener added during Invoke first runs in the next one, so "late" is missing from the first
  // check below.
  events.AddListener([&] { events.AddListener([&] { receiver->Say("late"); }); });
  events.Invoke();
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Ping"});
  events.Invoke();
  EXPECT_EQ(receiver->calls.back(), "Say late");
}

}  // namespace
}  // namespace reflect_test
