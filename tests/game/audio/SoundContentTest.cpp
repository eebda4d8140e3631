// The game's sound content: every group the registry must hold (content/sounds.json) names clips
// that load, from the synthesiser's build output, and that are fit to play: short, levelled,
// click-free, distinct; the star chime keeps one pitch and the finish screen's stars rise. The
// music and scrape loops join without a seam. Also where a clip is looked for first.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/TypeInfo.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/ClipLoader.h"

using engine::AssetDatabase;
using engine::AudioClip;

namespace {

// Loads clips through the asset database and judges them by their samples. The fixture reads the
// registry file into a map from group name to clip paths, and the tests walk that map or fixed
// paths. Most checks first fold a clip to one channel, then look at its loudest sample, its ends
// or its strongest frequency. Copies are caught by putting the raw samples into a set. The last
// test points the shared content root at a folder of its own, and the next SetUp points it back.
std::vector<float> Mono(const AudioClip& clip) {
  std::vector<float> all(static_cast<size_t>(clip.samples() * clip.channels()));
  clip.GetData(all, 0);
  std::vector<float> mono(static_cast<size_t>(clip.samples()));
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    // Samples are interleaved by channel, so frame 3 of a stereo clip is read from indices 6 and
    // 7.
    for (int c = 0; c < clip.channels(); ++c) sum += all[i * static_cast<size_t>(clip.channels()) + static_cast<size_t>(c)];
    // The mean, not the sum, keeps stereo in the same range as mono, so one set of level limits
    // serves both.
    mono[i] = sum / static_cast<float>(clip.channels());
  }
  return mono;
}

// Takes the largest absolute value, so a deep negative swing counts as much as a positive one. An
// empty input gives 0.
float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return peak;
}

// The strongest frequency between 150 and 2500 Hz in a window (the chimes' fundamental is their
// loudest partial), scanned in steps of 2 Hz.
float PitchOf(const std::vector<float>& s, int rate, float from, float to) {
  // Seconds become sample indices: 0.05 to 0.3 at 8000 Hz covers samples 400 to 2400. The end is
  // cut to the clip's length; if the window starts past the end, the loop below adds nothing and
  // the result is 0.
  const size_t begin = static_cast<size_t>(from * rate), end = std::min(s.size(), static_cast<size_t>(to * rate));
  float bestPower = 0, bestHz = 0;
  for (float hz = 150; hz <= 2500; hz += 2) {
    // A Goertzel filter: w is the phase advance per sample in radians, and two running values per
    // candidate frequency replace a full transform. Doubles hold down the rounding error that the
    // recurrence carries from sample to sample.
    const double w = 2.0 * 3.14159265358979 * hz / rate, c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = begin; i < end; ++i) {
      const double s0 = s[i] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    // Squared magnitude at hz. It is not divided by the window length, because each candidate sees
    // the same window and only the ranking matters.
    const float power = static_cast<float>(s1 * s1 + s2 * s2 - c * s1 * s2);
    // The strict comparison keeps the lower frequency on a tie and leaves 0 Hz for silence.
    if (power > bestPower) {
      bestPower = power;
      bestHz = hz;
    }
  }
  return bestHz;
}

// Each test gets a fresh fixture and so its own copy of the groups, which matters because
// operator[] on the map can add entries.
class SoundContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::RegisterAudioTypes(engine::TypeRegistry::Get());
    game::RegisterAudioTypes(engine::TypeRegistry::Get());
    AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
    std::ifstream in(std::string(WOBBLE_CONTENT_DIR) + "/sounds.json");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an empty
    // registry.
    ASSERT_TRUE(in) << "content/sounds.json is missing";
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& group : doc.at("soundCollection"))
      groups[group.at("name").get<std::string>()] = group.at("clip").get<std::vector<std::string>>();
  }
  void TearDown() override { engine::Engine::Reset(); }

  std::shared_ptr<AudioClip> LoadClip(const std::string& path) { return AssetDatabase::Get().Load<AudioClip>(path); }

  std::map<std::string, std::vector<std::string>> groups;
};

TEST_F(SoundContentTest, RegistryGroupsAreAllThereWithEnoughClips) {
  const std::pair<const char*, size_t> wanted[] = {
      {"Finish", 1},           {"Star", 1},
      {"FinishStar", 3},       {"AccessDenied", 1},
      {"Effector_Deafult", 1}, {"Effector_Baloon", 1},
      {"Effector_BigSize", 2}, {"Effector_Drowning", 1},
      {"Effector_Softness", 2}, {"Effector_Rotation", 1},
      {"Effector_Impulse", 1}, {"Effector_CancelAllEffects", 1},
      {"Effector_Cannon", 1},  {"Effector_Weightless", 1},
      {"Effector_InverseGravity", 1}, {"Effector_Portal", 1},
      {"Player_Squish", 1},    {"WaterSplash", 1},
  };
  // The counts are lower limits: extra clips in a group, or extra groups, pass.
  for (const auto& [name, count] : wanted) {
    SCOPED_TRACE(name);
    // Checked before groups[name] is used, since operator[] would quietly insert an empty group
    // for a missing name.
    ASSERT_TRUE(groups.count(name));
    EXPECT_GE(groups[name].size(), count);
  }
}

TEST_F(SoundContentTest, EveryClipLoadsAndIsShortLevelledAndClickFree) {
  // Captures the log across the whole walk: a load that returns a clip but logs a line still fails
  // at the end.
  engine::LogCapture log;
  // Shared by all groups, so the same samples under two file names, or one clip listed in two
  // groups, count as a duplicate.
  std::set<std::vector<int16_t>> seen;
  for (const auto& [name, paths] : groups) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      std::shared_ptr<AudioClip> clip = LoadClip(path);
      ASSERT_TRUE(clip) << "built by wobble_sfx into " << game::ClipLoader::GeneratedRoot();
      EXPECT_GT(clip->length(), 0.1f);
      EXPECT_LE(clip->length(), 2.5f) << "effects are short";
      const std::vector<float> s = Mono(*clip);
      EXPECT_GT(Peak(s), 0.3f) << "audible";
      EXPECT_LT(Peak(s), 0.95f) << "headroom: never clipped";
      // A clip that starts or stops far from zero jumps against the silence around it, which is
      // heard as a click.
      EXPECT_LT(std::fabs(s.front()), 0.01f);
      EXPECT_LT(std::fabs(s.back()), 0.01f);
      EXPECT_TRUE(seen.insert(clip->pcm()).second) << "every clip is its own sound";
    }
  }
  EXPECT_EQ(log.lines().size(), 0u);
}

// The impact sets that PhysSound components name in content, rather than the registry.
TEST_F(SoundContentTest, ImpactSetsAreShortAudibleAndDistinct) {
  std::set<std::vector<int16_t>> seen;
  for (const char* set : {"Impact", "ImpactBarrel", "ImpactStone"}) {
    for (int i = 0; i < 3; ++i) {
      // Builds nine paths, from audio/Impact_0.wav to audio/ImpactStone_2.wav.
      const std::string path = std::string("audio/") + set + "_" + std::to_string(i) + ".wav";
      SCOPED_TRACE(path);
      std::shared_ptr<AudioClip> clip = LoadClip(path);
      ASSERT_TRUE(clip);
      EXPECT_LE(clip->length(), 1.0f);
      const std::vector<float> s = Mono(*clip);
      EXPECT_GT(Peak(s), 0.3f);
      EXPECT_LT(std::fabs(s.back()), 0.01f);
      EXPECT_TRUE(seen.insert(clip->pcm()).second);
    }
  }
}

TEST_F(SoundContentTest, StarVariantsShareOnePitchAndTheFinishStarsRise) {
  std::vector<float> stars;
  for (const std::string& path : groups["Star"]) {
    std::shared_ptr<AudioClip> clip = LoadClip(path);
    ASSERT_TRUE(clip);
    stars.push_back(PitchOf(Mono(*clip), clip->frequency(), 0.05f, 0.3f));
  }
  // The 2% tolerance is 17.6 Hz at 880 Hz: wider than the 2 Hz scan step, yet well under a
  // semitone, which is about 6%.
  for (float hz : stars) EXPECT_NEAR(hz, stars.front(), stars.front() * 0.02f) << "the scale is played on one note";
  float previous = 0;
  for (const std::string& path : groups["FinishStar"]) {
    std::shared_ptr<AudioClip> clip = LoadClip(path);
    ASSERT_TRUE(clip);
    const float hz = PitchOf(Mono(*clip), clip->frequency(), 0.1f, 0.35f);
    // Each star must be more than 8% higher than the one before, which is over a semitone: after
    // 500 Hz the next needs more than 540. The list order matters, and starting from 0 lets the
    // first star pass with any pitch found.
    EXPECT_GT(hz, previous * 1.08f) << path;
    previous = hz;
  }
}

TEST_F(SoundContentTest, LoopsJoinWithoutASeam) {
  for (const char* path :
       {"audio/Music_Menu.wav", "audio/Music_Game.wav", "audio/Scrape_0.wav", "audio/WaterFlow_0.wav"}) {
    SCOPED_TRACE(path);
    std::shared_ptr<AudioClip> clip = LoadClip(path);
    ASSERT_TRUE(clip);
    const std::vector<float> s = Mono(*clip);
    // Across the seam the wave moves no more than it does between neighbouring samples inside.
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // When looping, the last sample is followed by the first. The limit is the clip's own steepest
    // step: with a largest step of 0.05, ends at 0.02 and -0.01 differ by 0.03 and pass.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  }
  std::shared_ptr<AudioClip> menu = LoadClip("audio/Music_Menu.wav");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->channels(), 2);
  EXPECT_GT(menu->length(), 15.0f);
}

TEST_F(SoundContentTest, ClipInTheContentFolderComesBeforeTheGeneratedOne) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("wobble-clips-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "audio");
  const std::vector<float> tone(800, 0.25f);
  // 800 samples at 8000 Hz make a tenth of a second. The rate is the mark by which the check below
  // knows this file.
  ASSERT_TRUE(engine::WavFile::Write((root / "audio" / "Star_0.wav").string(), tone, 1, 8000));
  AssetDatabase::Get().SetContentRoot(root);
  std::shared_ptr<AudioClip> own = LoadClip("audio/Star_0.wav");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->frequency(), 8000) << "the content folder's own file";
  EXPECT_TRUE(LoadClip("audio/Star_1.wav")) << "the rest still come from the build";
  // Opened only now, so the line looked for comes from the failed load and not from the loads
  // above.
  engine::LogCapture log;
  EXPECT_FALSE(LoadClip("audio/NoSuchClip.wav"));
  EXPECT_TRUE(log.Contains("audio/NoSuchClip.wav"));
  std::filesystem::remove_all(root);
}

}  // namespace
