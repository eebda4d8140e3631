// The asset registry built from content: groups by exact name, the order sound, object
// templates, materials, and a duplicate name stopping the building where it stands.

#include <nlohmann/json.hpp>

#include "GameWorld.h"

namespace gametest {
namespace {

using game::Data;

// Feeds the content loader a one-object document whose Data component is given as raw JSON, then
// questions the registry through Data's static lookups and tables. Build() returns that component,
// or null if no object was built, so a lookup can be compared with the component's own arrays.
class RegistryTest : public GameWorld {
 protected:
  static Data* Build(const char* components) {
    auto doc = nlohmann::json::parse(std::string(R"({"name": "Registry", "components": [)") + components + "]}");
    engine::GameObject* root = engine::ContentLoader::BuildPrefab(doc, "registry_test.json");
    return root ? root->GetComponent<Data>() : nullptr;
  }
};

TEST_F(RegistryTest, GroupsAreFoundByTheirExactNameAndMissingOnesFail) {
  Data* data = Build(R"({"type": "Data",
      "soundCollection": [{"name": "Star", "clip": ["audio/Star_0.wav", "audio/Star_1.wav"]}],
      "prefabCollection": [{"name": "Finish", "prefab": ["prefabs/Finish.json"]}, {"name": "Empty"}]})");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Data::main.get(), data);
  const game::ClipList* stars = Data::FindSound("Star");
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars, &data->soundCollection[0].clip) << "the group's own array, not a copy";
  EXPECT_EQ(stars->size(), 2u);
  ASSERT_NE(Data::FindPrefab("Finish"), nullptr);
  EXPECT_EQ(Data::FindPrefab("Finish")->name, "Finish");

  engine::LogCapture log;
  // Differs from "Star" only in case, which is enough to miss. The result is null and the log
  // names what was asked for.
  EXPECT_EQ(Data::FindSound("star"), nullptr);
  EXPECT_TRUE(log.Contains("no sound group \"star\""));
  // This group exists but lists no prefab, so it fails with a message of its own.
  EXPECT_EQ(Data::FindPrefab("Empty"), nullptr);
  EXPECT_TRUE(log.Contains("\"Empty\" has no template"));
}

TEST_F(RegistryTest, ADuplicateNameStopsTheBuildingThere) {
  engine::LogCapture log;
  Build(R"({"type": "Data",
      "soundCollection": [{"name": "A"}, {"name": "B"}, {"name": "A"}, {"name": "C"}],
      "prefabCollection": [{"name": "P"}]})");
  EXPECT_TRUE(log.Contains("duplicate sound group name \"A\""));
  // The first A and B were entered before the second A stopped the pass; C comes after it and is
  // never reached.
  EXPECT_EQ(Data::sound.size(), 2u);
  EXPECT_TRUE(Data::sound.count("B"));
  EXPECT_FALSE(Data::sound.count("C"));
  EXPECT_TRUE(Data::prefab.empty()) << "the later tables are not built";
}

}  // namespace
}  // namespace gametest
