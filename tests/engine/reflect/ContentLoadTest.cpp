/*
 * Loads prefabs and scenes from JSON through ContentLoader and checks the objects that come out,
 * then checks how faulty files are reported. Good content must log nothing, while a fault must
 * give a line naming the file, object and field and leave the other fields to load as usual. A
 * prefab is loaded as a template and kept by path, so loading the same path again gives the same
 * object until Engine::Reset. The last fixture writes its own files into a temporary directory and
 * makes that the content root, so its tests do not read the files the earlier ones use.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <stdlib.h>
#include <sys/stat.h>

#include "TestTypes.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentBuilder.h"
#include "engine/reflect/ContentDump.h"
#include "engine/reflect/ContentLoader.h"

namespace reflect_test {
namespace {

using ContentLoadTest = ReflectTest;

TEST_F(ContentLoadTest, PrefabReferencesResolveByPathInsideTheFile) {
  GameObject* ball = ContentLoader::LoadPrefab("prefabs/Ball.json");
  ASSERT_NE(ball, nullptr);
  // gtest evaluates the streamed text only when the expectation fails, so lines()[0] is never read
  // from an empty log.
  EXPECT_EQ(log.Count(""), 0) << log.lines()[0].text;
  EXPECT_EQ(ball->scene(), Engine::Get().scenes().templates());
  EXPECT_EQ(ball->layer, 6);
  EXPECT_EQ(ball->tag, "Player");
  EXPECT_EQ(ball->transform()->localPosition(), Vector3(1, 2, 0));
  EXPECT_EQ(ball->transform()->localEulerAngles(), Vector3(0, 0, 30));
  EXPECT_EQ(ball->transform()->localScale(), Vector3(2, 2, 1));

  auto* probe = Get<Probe>(ball);
  GameObject* skin = ball->FindChild("Skin");
  GameObject* eye = ball->FindChild("Eye");
  ASSERT_TRUE(probe && skin && eye);
  EXPECT_EQ(probe->mode, Mode::Run);
  EXPECT_EQ(probe->target.get(), skin);
  EXPECT_EQ(probe->peer.get(), skin->GetComponent<Probe>());
  EXPECT_EQ(probe->anchor.get(), eye->transform());
  EXPECT_FALSE(eye->activeSelf());
  // "." is the root; a path may also start with the root's own name.
  EXPECT_EQ(Get<Probe>(skin)->peer.get(), probe);
  EXPECT_EQ(Get<Probe>(skin)->target.get(), ball);
  // Templates never wake, and the same path is the same template.
  EXPECT_FALSE(probe->awoke);
  // Equal pointers show that the path is normalised before the lookup: with "./" left in, a second
  // template would be built for the same file.
  EXPECT_EQ(ContentLoader::LoadPrefab("prefabs/./Ball.json"), ball);
}

TEST_F(ContentLoadTest, NestedPrefabsTakeOverridesOuterLast) {
  GameObject* level = ContentLoader::LoadPrefab("prefabs/Level.json");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(log.Count(""), 0) << log.lines()[0].text;
  GameObject* ball1 = level->FindChild("Ball1");
  GameObject* ball2 = level->FindChild("Ball2");
  GameObject* ball3 = level->FindChild("Ball3");
  ASSERT_TRUE(ball1 && ball2 && ball3);

  // An untouched instance is the prefab, its own paths resolved inside the instance.
  auto* p1 = Get<Probe>(ball1);
  EXPECT_EQ(p1->count, 3);
  EXPECT_EQ(p1->target.get(), ball1->FindChild("Skin"));
  EXPECT_EQ(Get<Probe>(ball1, "Skin")->target.get(), ball1);

  // Overrides: a component by type, by "path/Type" and "path:Type", an object's members; a
  // reference in an override is a path of the file that writes it.
  auto* p2 = Get<Probe>(ball2);
  EXPECT_EQ(p2->count, 30);
  // The level file wrote this override, so the path starts at the level's root and reaches a
  // sibling instance. The same field in p1 came from the prefab and stays inside ball1.
  EXPECT_EQ(p2->target.get(), ball1);
  EXPECT_EQ(p2->label, "ball");
  EXPECT_EQ(p2->peer.get(), Get<Probe>(ball2, "Skin"));
  EXPECT_EQ(Get<Probe>(ball2, "Skin")->label, "skin2");
  EXPECT_EQ(Get<Probe>(ball2, "Skin")->count, 40);
  EXPECT_EQ(Get<Probe>(ball2, "Skin")->peer.get(), p2);
  EXPECT_TRUE(ball2->FindChild("Eye")->activeSelf());
  EXPECT_EQ(ball2->FindChild("Eye")->transform()->localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(ball2->transform()->localPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(ball2->transform()->localEulerAngles(), Vector3(0, 0, 30));  // kept from the prefab
  ASSERT_NE(ball2->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(ball2->GetComponent<Marker>()->type, "Big");

  // A prefab made of a prefab: its overrides first, then the using file's.
  EXPECT_EQ(Get<Probe>(ball3)->count, 7);
  EXPECT_EQ(Get<Probe>(ball3)->label, "big");

  // The outer file reaches into the instances by their new names.
  auto* lp = Get<Probe>(level);
  EXPECT_EQ(lp->target.get(), ball2->FindChild("Skin"));
  EXPECT_EQ(lp->peer.get(), p2);
  // The size is asserted because the lines below index the vector, and reading past its end is
  // undefined.
  ASSERT_EQ(lp->others.size(), 3u);
  EXPECT_EQ(lp->others[0].get(), ball1);
  EXPECT_EQ(lp->others[1].get(), ball2->FindChild("Eye"));
  EXPECT_EQ(lp->others[2].get(), ball3);
}

TEST_F(ContentLoadTest, EveryFieldKindReads) {
  GameObject* all = ContentLoader::LoadPrefab("prefabs/AllKinds.json");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(log.Count(""), 0) << log.lines()[0].text;
  auto* p = Get<Probe>(all);
  GameObject* child = all->FindChild("Child");
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -5);
  // 9000000000 is above 4294967295, the largest unsigned 32-bit value, so a reader that passes
  // through 32 bits would give a different number here.
  EXPECT_EQ(p->big, 9000000000LL);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_DOUBLE_EQ(p->precise, 0.125);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->mode, Mode::Jump);
  EXPECT_EQ(p->raw, Raw::C);
  EXPECT_EQ(p->v2, Vector2(1, 2));
  EXPECT_EQ(p->cell, (Vector2Int{3, -4}));
  EXPECT_EQ(p->v3, Vector3(1, 2, 0));
  EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
  // Colours are stored as bytes over 255: 0x80 is 128, so green and alpha are 128 / 255, about
  // 0.502, and comparing with 0.5 would fail.
  EXPECT_EQ(p->color, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
  EXPECT_EQ(p->area, Rect(0, 1, 2, 3));
  EXPECT_EQ(p->anchor.get(), child->transform());
  ASSERT_TRUE(p->token);
  EXPECT_EQ(p->token->value, 42);
  EXPECT_EQ(p->span.min, -1);
  ASSERT_EQ(p->spans.size(), 2u);
  EXPECT_EQ(p->spans[0].min, 1);
  EXPECT_EQ(p->spans[0].max, 1);  // unset fields of a new element keep their defaults
  EXPECT_EQ(p->spans[1].max, 5);
  ASSERT_EQ(p->weights.size(), 2u);
  // JSON has no number for infinity, so it travels as the string "Infinity", the form the dump
  // test below expects.
  EXPECT_TRUE(std::isinf(p->weights[1]));
  ASSERT_EQ(p->curve.length(), 3);
  EXPECT_TRUE(std::isinf(p->curve[1].outTangent));
  EXPECT_FLOAT_EQ(p->curve[2].value, 3);
  EXPECT_FLOAT_EQ(p->scale(), 4);
  EXPECT_EQ(p->onFire.bindings().size(), 1u);
  // A reference into another prefab file points at that file's template.
  GameObject* ballTemplate = ContentLoader::LoadPrefab("prefabs/Ball.json");
  EXPECT_EQ(p->others[2].get(), ballTemplate->FindChild("Skin"));
  EXPECT_EQ(Get<Probe>(child)->peer.get(), Get<Probe>(ballTemplate));

  // Base fields through the derived type; "component" names the type when "type" is a field.
  auto* circle = all->GetComponent<Circle>();
  EXPECT_FLOAT_EQ(circle->radius, 2);
  EXPECT_EQ(circle->segments, 12);
  EXPECT_EQ(circle->owner.get(), child);
  EXPECT_EQ(all->GetComponent<Marker>()->type, "Big");
  EXPECT_FALSE(all->GetComponent<Marker>()->enabled());

  // A Transform subtype replaces the Transform and keeps the object's placement.
  auto* panel = dynamic_cast<PanelTransform*>(child->transform());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->size, Vector2(30, 40));
  EXPECT_EQ(panel->localPosition(), Vector3(0, 3, 0));
  // An inline asset is its own; a path is shared.
  EXPECT_EQ(Get<Probe>(child)->token->value, 5);
  EXPECT_EQ(AssetDatabase::Get().Load<Token>("assets/token.json"), p->token);
}

TEST_F(ContentLoadTest, DumpLoadDumpIsStable) {
  for (const char* file : {"prefabs/AllKinds.json", "prefabs/Level.json"}) {
    SCOPED_TRACE(file);
    const nlohmann::json first = Dump(ContentLoader::LoadPrefab(file));
    // Builds from the JSON in memory, so whatever the dump failed to write is absent from the
    // second object too.
    GameObject* again = ContentLoader::BuildPrefab(first, "dump.json");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(log.Count(""), 0) << log.lines()[0].text;
    // Comparing the two texts catches a value that the dump writes and the loader reads back
    // differently. A value missing from both dumps would still compare equal, which is why written
    // forms are also checked one by one below.
    EXPECT_EQ(Dump(again).dump(2), first.dump(2));
  }
  // Spot checks of the written forms.
  const nlohmann::json all = Dump(ContentLoader::LoadPrefab("prefabs/AllKinds.json"));
  // The JSON is const, so operator[] cannot insert a missing key; nlohmann::json leaves that
  // lookup undefined. The index is the component's place in the dumped array, so reordering the
  // components in the file breaks these checks.
  const nlohmann::json& probe = all["components"][0];
  EXPECT_EQ(probe["mode"], "Jump");
  EXPECT_EQ(probe["raw"], 2);
  // The order is red, green, blue, alpha: FF, 80, 00, 80 stands for (1, 128/255, 0, 128/255), the
  // colour checked after loading.
  EXPECT_EQ(probe["color"], "#FF800080");
  EXPECT_EQ(probe["peer"], "Child:Probe");
  // The child really carries a PanelTransform, yet the reference is written with the base type
  // Transform and must still find it on loading.
  EXPECT_EQ(probe["anchor"], "Child:Transform");
  EXPECT_EQ(probe["token"], "assets/token.json");
  EXPECT_EQ(probe["others"][2], "prefabs/Ball.json#Skin");
  EXPECT_EQ(probe["weights"][1], "Infinity");
  // Marker has a field called "type", so its entry names the component type under "component" to
  // keep the two keys apart.
  EXPECT_EQ(all["components"][3]["component"], "Marker");
}

TEST_F(ContentLoadTest, SceneFieldsAreSetBeforeAwake) {
  Scene* scene = ContentLoader::LoadScene("scenes/Main.json");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(log.Count(""), 0) << log.lines()[0].text;
  EXPECT_EQ(scene->name, "Main");
  EXPECT_EQ(Engine::Get().scenes().GetActiveScene(), scene);
  ASSERT_EQ(scene->rootCount(), 2);
  auto* manager = GameObject::Find("Manager")->GetComponent<Probe>();
  auto* other = GameObject::Find("Other")->GetComponent<Probe>();
  EXPECT_TRUE(manager->awoke);
  // countAtAwake holds the value Awake saw. Fields filled in after Awake would leave the right
  // count but the wrong snapshot.
  EXPECT_EQ(manager->countAtAwake, 5);
  EXPECT_TRUE(manager->peerAtAwake);  // its target is a later root, already set
  EXPECT_EQ(manager->peer.get(), other);
  EXPECT_EQ(manager->target.get(), GameObject::Find("Other/Part"));
  EXPECT_EQ(other->countAtAwake, 6);
}

TEST_F(ContentLoadTest, SceneFileCanAddToTheCurrentScene) {
  Scene* current = Engine::Get().scenes().CreateScene("Level");
  Engine::Get().scenes().SetActiveScene(current);
  // With true as second argument the file's roots go into the active scene and that scene is
  // returned, so the scene count below stays at 1.
  EXPECT_EQ(ContentLoader::LoadScene("scenes/Main.json", true), current);
  EXPECT_EQ(current->rootCount(), 2);
  EXPECT_EQ(Engine::Get().scenes().sceneCount(), 1);
}

TEST_F(ContentLoadTest, ResetDropsCachedAssetsAndTemplates) {
  auto token = AssetDatabase::Get().Load<Token>("assets/token.json");
  // A Ref turns false once its object is destroyed. A raw pointer would dangle after the reset and
  // could not be tested.
  Ref<GameObject> ball(ContentLoader::LoadPrefab("prefabs/Ball.json"));
  Engine::Reset();
  EXPECT_FALSE(ball);
  EXPECT_NE(AssetDatabase::Get().Load<Token>("assets/token.json"), token);
  GameObject* again = ContentLoader::LoadPrefab("prefabs/Ball.json");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->scene(), Engine::Get().scenes().templates());
}

TEST_F(ContentLoadTest, PropertySettersRunOncePerField) {
  GameObject* all = ContentLoader::LoadPrefab("prefabs/AllKinds.json");
  // The setter has side effects, so the loader must call it once for a value in the file, and not
  // at all for an object whose file entry leaves the field out, as on Child.
  EXPECT_EQ(Get<Probe>(all)->scaleSets, 1);
  EXPECT_EQ(Get<Probe>(all, "Child")->scaleSets, 0);
}

// One row of the error table: the file to load, text that must occur in exactly one log line,
// whether a root still comes back, and optionally a further text giving the cause.
struct BadCase {
  const char* file;
  const char* message;  // file: object path: field: ...
  bool built;
  const char* reason = "";
};

class ContentErrorTest : public ReflectTest, public ::testing::WithParamInterface<BadCase> {};

// Loads one row's file and checks the report first, then what was built. A file that cannot be
// read or parsed must give null and a single line; with any other fault the rest of the prefab
// must still exist, shown by the Kid object and its count.
TEST_P(ContentErrorTest, NamesFileObjectAndFieldAndBuildsTheRest) {
  const BadCase& c = GetParam();
  GameObject* root = ContentLoader::LoadPrefab(c.file);
  // Exactly one match, so a fault reported twice fails as well. The message handles an empty log
  // because a missing line is one of the ways this can fail.
  EXPECT_EQ(log.Count(c.message), 1) << (log.lines().empty() ? "no log line" : log.lines()[0].text);
  EXPECT_TRUE(log.Contains(c.reason));
  if (!c.built) {
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    return;
  }
  ASSERT_NE(root, nullptr);
  auto* probe = Get<Probe>(root, "Kid");
  ASSERT_NE(probe, nullptr);
  // Kid holds count 2 in the files that build, which shows that fields beside the fault were read.
  // In wrong_type.json count is itself the faulty field and keeps its default 0. The name is
  // wrapped in std::string because comparing two char pointers would compare addresses.
  EXPECT_EQ(probe->count, std::string(c.file) == "bad/wrong_type.json" ? 0 : 2);
}

// wrong_type.json and bad_override.json hold two faults each and so appear in two rows, which is
// why the number of log lines is checked only for rows that build nothing. A new row that builds
// needs a Kid with a Probe whose count is 2.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, ContentErrorTest,
    ::testing::Values(
        BadCase{"bad/unknown_field.json", "bad/unknown_field.json: Root/Kid: Probe.bogus: unknown field of Probe", true},
        BadCase{"bad/wrong_type.json", "bad/wrong_type.json: Root/Kid: Probe.count: expected an integer, got the string \"three\"", true},
        BadCase{"bad/wrong_type.json", "bad/wrong_type.json: Root/Kid: Probe.color: expected a colour", true},
        BadCase{"bad/bad_ref.json", "bad/bad_ref.json: Root/Kid: Probe.target: no object \"Nope/Missing\"", true},
        BadCase{"bad/ref_wrong_type.json", "bad/ref_wrong_type.json: Root/Kid: Probe.peer: Receiver is not a Ref<Probe>", true},
        BadCase{"bad/unknown_component.json", "bad/unknown_component.json: Root/Kid: components[0].type: unknown component type \"Warp\"", true},
        BadCase{"bad/unknown_member.json", "bad/unknown_member.json: Root: colour: unknown member of an object", true},
        BadCase{"bad/unknown_method.json", "bad/unknown_method.json: Root/Kid: Probe.onFire[0].method: Receiver has no bindable method \"Fly\"", true},
        BadCase{"bad/wrong_arg.json", "bad/wrong_arg.json: Root/Kid: Probe.onFire[0].arg: expected an integer", true},
        BadCase{"bad/escape.json", "bad/escape.json: Root/Kid: Probe.token: cannot load asset", true,
                "content path \"../../outside.json\" leaves the content root"},
        BadCase{"bad/cycle.json", "bad/cycle.json: Root/Again: prefab: \"bad/cycle.json\" uses itself", true},
        BadCase{"bad/bad_override.json", "bad/bad_override.json: Root/B: overrides[\"Nose/Probe\"]: no object \"Nose/Probe\"", true},
        BadCase{"bad/bad_override.json", "bad/bad_override.json: Root/B: overrides[\"Probe\"].nothing: unknown field of Probe", true},
        BadCase{"bad/broken.json", "bad/broken.json: not JSON: ", false, "parse error at line 3, column"},
        BadCase{"bad/missing.json", "bad/missing.json: cannot open", false}));

TEST_F(ContentLoadTest, ValueErrorsLeaveTheFieldAsItWas) {
  GameObject* root = ContentLoader::LoadPrefab("bad/wrong_type.json");
  auto* probe = Get<Probe>(root, "Kid");
  EXPECT_EQ(probe->color, Color());
  EXPECT_EQ(probe->label, "kept");
  // One line for count and one for color: the good label between them adds none.
  EXPECT_EQ(log.Count("bad/wrong_type.json"), 2);
}

}  // namespace
}  // namespace reflect_test

namespace reflect_test {
namespace {

// Values a designer can mistype or a damaged file can hold, each in a real file: one error line
// naming file, object and field, the field left as it was, the rest of the object built.
class HostileContentTest : public ReflectTest {
 protected:
  void SetUp() override {
    ReflectTest::SetUp();
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs the
    // writable buffer of a std::string and not a literal. Afterwards the string holds the real
    // directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "wobble-content-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    AssetDatabase::Get().SetContentRoot(root_.string());
  }
  void TearDown() override {
    // Removal is recursive, so it also clears the pipe and the folder that one of the tests
    // creates here.
    std::filesystem::remove_all(root_);
    ReflectTest::TearDown();
  }
  GameObject* Load(const std::string& file, const std::string& text) {
    // The stream is a temporary that dies at the end of this statement, so the text is flushed and
    // the file closed before LoadPrefab opens it. A named stream would still be open, perhaps with
    // unwritten text.
    std::ofstream(root_ / file, std::ios::binary) << text;
    return ContentLoader::LoadPrefab(file);
  }
  /// A prefab "Kid" with one component entry of `fields` (without braces).
  static std::string WithComponent(const std::string& type, const std::string& fields) {
    // For type Probe and fields "count": 7 this gives {"name": "Kid", "components": [{"type":
    // "Probe", "label": "kept", "count": 7}]}. The fields must not be empty, since the comma
    // before them would then make the JSON invalid.
    return R"({"name": "Kid", "components": [{"type": ")" + type + "\", \"label\": \"kept\", " + fields + "}]}";
  }
  std::filesystem::path root_;
};

TEST_F(HostileContentTest, OutOfRangeValuesAreOneErrorNamingFileObjectAndField) {
  struct Case {
    const char* type;
    std::string fields;
    const char* message;  // after "h.json: Kid: "
  };
  // Values that are valid JSON but do not fit the field. 18446744073709551615 is 2^64 - 1, too big
  // for a signed 64-bit integer; 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits;
  // 1e300 and -1e39 fit a double but not a float, whose limit is about 3.4e38. The last row gives
  // nine points where eight are allowed.
  const Case cases[] = {
      {"Probe", R"("count": 18446744073709551615)", "Probe.count: expected an integer of 32 bits, got the number 18446744073709551615"},
      {"Probe", R"("count": 4294967297)", "Probe.count: expected an integer of 32 bits"},
      {"Probe", R"("big": 18446744073709551615)", "Probe.big: expected an integer of 64 bits"},
      {"Probe", R"("speed": 1e300)", "Probe.speed: expected a number in float range, got the number 1e+300"},
      {"Probe", R"("v2": [1, -1e39])", "Probe.v2: expected [x, y] in float range"},
      {"Probe", R"("mode": 7)", "Probe.mode: expected one of Idle, Run, Jump, got the number 7"},
      {"Probe", R"("raw": 9999999999)", "Probe.raw: expected an integer, got the number 9999999999"},
      {"Probe", "\"count\": \"" + std::string(100000, 'y') + "\"", "Probe.count: expected an integer, got the string \"yyyy"},
      {"Circle", R"("segments": 100000)", "Circle.segments: expected an integer in 3..256, got the number 100000"},
      {"Circle", R"("segments": 2)", "Circle.segments: expected an integer in 3..256"},
      {"Circle", R"("points": [[0, 0], [5000, 0], [0, 1]])", "Circle.points[1]: expected [x, y] in -100..100"},
      {"Circle", R"("points": [[0, 0], [0, "NaN"]])", "Circle.points[1]: expected [x, y] in -100..100"},
      {"Circle", R"("points": [[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]])", "Circle.points: expected an array of at most 8"},
  };
  // A new file name for every case, because a repeated path would return the template built for
  // the case before.
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = "h" + std::to_string(n++) + ".json";
    const std::string text = WithComponent(c.type, c.fields);
    // Hides the log used by the other tests, so the counts start from zero for each case.
    LogCapture log;
    GameObject* kid = Load(file, text);
    ASSERT_NE(kid, nullptr) << c.message;
    EXPECT_EQ(log.Count(file + ": Kid: " + c.message), 1) << (log.lines().empty() ? "no line" : log.lines()[0].text);
    // The bound matters for the row with 100000 characters: a message must quote only the start of
    // a long value.
    for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 300u);
    if (auto* circle = kid->GetComponent<Circle>()) {
      EXPECT_EQ(circle->segments, 8);
      // In two rows points[0] is valid and only points[1] is refused, yet nothing may be stored:
      // an array is taken whole or not at all.
      EXPECT_TRUE(circle->points.empty());
    }
    if (auto* probe = kid->GetComponent<Probe>()) {
      // Zero tells refusal apart from truncation, which would give 1 for 4294967297, and from
      // clamping to the nearest limit.
      EXPECT_EQ(probe->count, 0);
      EXPECT_EQ(probe->big, 0);
      EXPECT_EQ(probe->speed, 0.0f);
      EXPECT_EQ(probe->mode, Mode::Idle);
    }
  }
}

TEST_F(HostileContentTest, FilesTheParserRefusesBuildNothingAndSayWhy) {
  // Here the parser itself gives up. 1e400 is beyond the largest double, about 1.8e308, unlike the
  // 1e300 above, which parses and fails only at its float field. The second text opens 300000
  // arrays, far past the limit of 512 levels.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"name": "Kid", "position": [1e400, 0]})", "number overflow parsing '1e400'"},
      {"{\"name\": \"Kid\", \"children\": " + std::string(300000, '[') + std::string(300000, ']') + "}",
       "nested deeper than 512 levels"},
  };
  for (const auto& [text, why] : cases) {
    LogCapture log;
    EXPECT_EQ(Load("p.json", text), nullptr);
    EXPECT_EQ(log.Count("p.json: not JSON: "), 1) << why;
    EXPECT_TRUE(log.Contains(why)) << why;
    // Both cases use the name p.json, so the database is cleared before the next text is loaded
    // under it.
    AssetDatabase::Get().Clear();
  }
}

TEST_F(HostileContentTest, APipeOrAFolderInPlaceOfAFileIsRefusedWithoutBlocking) {
  // Nothing ever writes to the pipe: opening it for reading would wait for ever.
  ASSERT_EQ(mkfifo((root_ / "pipe.json").c_str(), 0600), 0);
  std::filesystem::create_directory(root_ / "folder.json");
  for (const char* file : {"pipe.json", "folder.json"}) {
    LogCapture log;
    EXPECT_EQ(ContentLoader::LoadPrefab(file), nullptr);
    // This is the wording for a file that fails to open, as with bad/missing.json. Its absence
    // shows that the path was refused for its kind instead.
    EXPECT_EQ(log.Count(std::string(file) + ": cannot open"), 0) << file;
    EXPECT_TRUE(log.Contains("content path \"" + std::string(file) + "\" is not a regular file")) << file;
  }
}

TEST_F(HostileContentTest, TransformsFarOutOfRangeAreRefused) {
  LogCapture log;
  // Three faults on one object, each reported separately. The child's 50000 lies inside the limit
  // of 100000 and must load, although its parent's values were refused.
  GameObject* kid = Load("t.json", R"({"name": "Kid", "position": [1e30, 0], "rotation": 1e300, "scale": [1, 1e9, 1],
                                       "children": [{"name": "Ok", "position": [50000, -3]}]})");
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(log.Count("t.json: Kid: position: expected [x, y, z] in -1e+05..1e+05"), 1);
  EXPECT_EQ(log.Count("t.json: Kid: rotation: expected an angle"), 1);
  EXPECT_EQ(log.Count("t.json: Kid: scale: expected [x, y, z] in -1000..1000"), 1);
  EXPECT_EQ(kid->transform()->localPosition(), Vector3(0, 0, 0));
  // Only y was out of range, but the whole vector keeps its default and no single component is
  // replaced.
  EXPECT_EQ(kid->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(kid->FindChild("Ok")->transform()->localPosition(), Vector3(50000, -3, 0));
}

// A million faults are a count and the first few, not a million lines.
TEST_F(HostileContentTest, AFileOfManyFaultsLogsTheFirstFewAndACount) {
  std::string weights;
  // Builds "w","w",... with 100000 entries. None is a number, so each one is a separate fault.
  for (int i = 0; i < 100000; ++i) weights += std::string(i ? "," : "") + "\"w\"";
  LogCapture log;
  GameObject* kid = Load("m.json", WithComponent("Probe", "\"weights\": [" + weights + "]"));
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(log.Count("m.json: Kid: Probe.weights["), ContentBuilder::kErrorsShown);
  // 99980 is 100000 minus the 20 lines shown, so this text must change together with kErrorsShown.
  EXPECT_EQ(log.Count("m.json: 99980 more content errors (100000 in all"), 1);
  // The extra line is the summary.
  EXPECT_EQ(log.lines().size(), static_cast<size_t>(ContentBuilder::kErrorsShown) + 1);
}

}  // namespace
}  // namespace reflect_test
