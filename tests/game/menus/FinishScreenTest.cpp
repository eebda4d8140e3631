// The finish screen's sequence after a real finish of a loaded level: which stars pop in, when
// (counted in frames of the frame loop), with which "FinishStar" note, what is shown at once,
// where the panels come to rest, and the last level's hand-over to the game-complete screen.

#include <map>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/core/Data.h"
#include "game/core/Level.h"
#include "game/core/Star.h"
#include "game/core/State.h"
#include "game/menus/FinishTime.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using game::Globals;
using game::Star;
using game::State;

class FinishScreenTest : public MenuWorld {
 protected:
  void LoadLevel1() {
    game::GameController::main->LoadLevelID(1);
    ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
    Settle();
  }

  /// Marks the level's stars of these kinds taken (as a run would) and finishes.
  static void FinishTaking(bool normal, bool secret) {
    for (const auto& star : Star::collection) {
      if (!star) continue;
      if (star->type == Star::Type::Big) star->taken = true;
      if (star->type == Star::Type::Normal) star->taken = normal;
      if (star->type == Star::Type::Secret) star->taken = secret;
    }
    game::GameController::main->Finish();
  }

  struct Seen {
    /// Frame (after the finish) at which each star first showed, -1 for never.
    int appeared[3] = {-1, -1, -1};
    /// "FinishStar" clips in the order they were played, with their frames.
    std::vector<std::pair<int, int>> clips;
    float alphaAtFinish[3] = {0, 0, 0};
  };

  static engine::Graphic* StarGraphic(int i) {
    const engine::Ref<engine::Graphic>* stars[3] = {&menu().finish_Star1, &menu().finish_Star2, &menu().finish_Star3};
    return stars[i]->get();
  }

  /// Steps `frames` frames and records what the star row did.
  static Seen Watch(int frames) {
    Seen seen;
    for (int i = 0; i < 3; ++i) seen.alphaAtFinish[i] = StarGraphic(i)->color.a;
    std::map<int, int> clipOfId;
    const game::ClipList* group = game::Data::FindSound("FinishStar");
    for (size_t k = 0; group && k < group->size(); ++k) clipOfId[game::Sound::IdOf(*(*group)[k])] = static_cast<int>(k);
    std::map<uint64_t, bool> known;
    for (int f = 1; f <= frames; ++f) {
      Step();
      for (int i = 0; i < 3; ++i)
        if (seen.appeared[i] < 0 && seen.alphaAtFinish[i] == 0 && StarGraphic(i)->color.a > 0) seen.appeared[i] = f;
      for (const auto& sound : game::Sound::soundCollection) {
        if (!sound || known[sound->GetInstanceID()]) continue;
        known[sound->GetInstanceID()] = true;
        if (auto it = clipOfId.find(sound->id); it != clipOfId.end()) seen.clips.emplace_back(it->second, f);
      }
    }
    return seen;
  }
};

TEST_F(FinishScreenTest, TheStarsEarnedInThisRunPopInOneAfterAnotherWithRisingNotes) {
  // The star routine starts 0.8 s into the screen routine, which waits 0.3 s first.
  const int routine = Frames(0.3 + 0.8);
  struct Case {
    const char* name;
    bool earlierNormal, earlierSecret;  // earned on an earlier finish
    bool normal, secret;                // taken in this run
    double popAt[3];                    // seconds into the star routine, < 0 for no pop
    std::vector<int> clips;
    float shownAtOnce[3];
  };
  const std::vector<Case> cases = {
      {"every star, first time", false, false, true, true, {0.7, 1.4, 2.1}, {0, 1, 2}, {0, 0, 0}},
      {"secret but not normal", false, false, false, true, {0.7, -1, 1.4}, {1, 2}, {0, 0, 0}},
      {"normal but not secret", false, false, true, false, {0.7, 1.4, -1}, {1, 2}, {0, 0, 0}},
      {"replay taking the big stars only", true, true, false, false, {0.7, -1, -1}, {2}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    std::string scores = "{\"levelScores\": [{}, {\"starBig\": " + std::string(c.earlierNormal || c.earlierSecret ? "true" : "false") +
                         ", \"starNormal\": " + (c.earlierNormal ? "true" : "false") +
                         ", \"starSecret\": " + (c.earlierSecret ? "true" : "false") + "}]}";
    WriteFile(dataDir / "savedata.json", scores);
    Boot();
    LoadLevel1();
    FinishTaking(c.normal, c.secret);
    ASSERT_TRUE(Active(menu().scr_Finish));
    const Seen seen = Watch(Frames(5));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(seen.alphaAtFinish[i], c.shownAtOnce[i]) << "star " << i;
      if (c.popAt[i] < 0) {
        EXPECT_EQ(seen.appeared[i], -1) << "star " << i;
        EXPECT_EQ(StarGraphic(i)->color.a, c.shownAtOnce[i]) << "star " << i;
        continue;
      }
      EXPECT_NEAR(seen.appeared[i], routine + Frames(c.popAt[i]), 2) << "star " << i;
      // Settled at its size, fully shown.
      EXPECT_NEAR(StarGraphic(i)->transform()->localScale().x, 1.0f, 1e-4f) << "star " << i;
      EXPECT_EQ(StarGraphic(i)->color.a, 1.0f) << "star " << i;
    }
    ASSERT_EQ(seen.clips.size(), c.clips.size());
    for (size_t k = 0; k < c.clips.size(); ++k) EXPECT_EQ(seen.clips[k].first, c.clips[k]) << "note " << k;
    EXPECT_FALSE(menu().cor_ShowStars.running());
    EXPECT_FALSE(menu().cor_ShowFinish.running());
  }
}

TEST_F(FinishScreenTest, ThePanelsComeToRestAndTheCountersShowTheRun) {
  Boot();
  LoadLevel1();
  FinishTaking(true, false);
  // During the first 0.3 s everything keeps its starting place.
  Step(Frames(0.2));
  EXPECT_EQ(menu().rt_Finish_StarsContainer->anchoredPosition().y, 620.0f);
  EXPECT_EQ(menu().rt_Finish_InfoContainer->anchoredPosition().y, 690.0f);
  EXPECT_EQ(menu().rt_Finish_ButtonsContainer->anchoredPosition().y, -620.0f);
  EXPECT_EQ(menu().img_Finish_MainBackground->transform()->localScale().y, 0.0f);
  Step(Frames(4.6));
  EXPECT_EQ(menu().rt_Finish_StarsContainer->anchoredPosition().y, 0.0f);
  EXPECT_NEAR(menu().rt_Finish_InfoContainer->anchoredPosition().y, 238.0f, 1e-3f);
  EXPECT_NEAR(menu().rt_Finish_ButtonsContainer->anchoredPosition().y, -300.0f, 1e-3f);
  EXPECT_EQ(menu().img_Finish_MainBackground->transform()->localScale().y, 1.0f);
  EXPECT_NEAR(menu().img_Finish_TintBackground->color.a, 0.447f, 1e-5f);
  EXPECT_EQ(menu().txt_finish_StarsBigCount->text, "1/1");
  EXPECT_EQ(menu().txt_finish_StarsNormalCount->text, "1/1");
  EXPECT_EQ(menu().txt_finish_StarsSecretCount->text, "0/1");
  EXPECT_TRUE(Active(menu().scr_Finish));
  EXPECT_FALSE(Active(menu().scr_GameComplete));
}

// The run's time in tenths from its ticks, halves up, and the kept best beside it: after the
// first finish the record is this run; a slower one keeps the faster best.
TEST_F(FinishScreenTest, TheRunsTimeAndTheLevelsBestShowInTenthsOfASecond) {
  const std::pair<int, const char*> rows[] = {{0, "0.0"}, {2, "0.0"}, {3, "0.1"}, {744, "12.4"}, {59994, "999.9"}};
  for (const auto& [ticks, shown] : rows) EXPECT_EQ(game::FinishTime::Fill("{0}.{1}", ticks), shown) << ticks;
  EXPECT_EQ(game::FinishTime::Fill("{0},{1} s", 747), "12,5 s");

  Boot();
  std::string lines[2];
  int ticks[2] = {0, 0};
  for (int attempt = 0; attempt < 2; ++attempt) {
    LoadLevel1();
    game::GameController& gc = *game::GameController::main;
    gc.StartGame();
    Step(attempt == 0 ? 90 : 120);
    FinishTaking(false, false);
    ticks[attempt] = gc.runTicks();
    lines[attempt] = menu().txt_Finish_Time->text;
  }
  EXPECT_EQ(ticks[0], 90);
  EXPECT_EQ(lines[0], "Time 1.5 s  \u00B7  Best 1.5 s");
  EXPECT_EQ(ticks[1], 120);
  EXPECT_EQ(lines[1], "Time 2.0 s  \u00B7  Best 1.5 s");
}

TEST_F(FinishScreenTest, TheLastLevelGivesWayToTheGameCompleteScreen) {
  Boot();
  LoadLevel1();
  // The highest slot's level, as its finish sees it.
  game::Level::current->id = static_cast<int>(game::Data::main->levels.size()) - 1;
  FinishTaking(true, true);
  Step(Frames(4.5));
  EXPECT_TRUE(Active(menu().scr_Finish));
  EXPECT_EQ(menu().rt_Finish_ButtonsContainer->anchoredPosition().y, -620.0f);
  // Parked low, the row would still show the "more are coming" line at the screen's foot.
  EXPECT_FALSE(menu().txt_Finish_LastLevel->gameObject()->activeSelf());
  Step(Frames(0.5));
  Settle();
  EXPECT_FALSE(Active(menu().scr_Finish));
  EXPECT_TRUE(Active(menu().scr_GameComplete));
  Escape(Frames(1.2));
  Settle();
  EXPECT_EQ(Globals::gameState, State::menu);
  EXPECT_TRUE(Active(menu().scr_Main));
}

TEST_F(FinishScreenTest, TheLastLevelThereIsSaysSoInsteadOfOfferingNext) {
  Boot();
  auto& levels = game::Data::main->levels;
  for (size_t i = 2; i < levels.size(); ++i) levels[i] = nullptr;
  levels[4] = levels[1];
  struct Case {
    int id;
    bool next;
  };
  // Level 1 has level 4 after it (2 and 3 are missing); nothing follows level 4.
  for (const Case c : {Case{1, true}, Case{4, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.id));
    LoadLevel1();
    game::Level::current->id = c.id;
    FinishTaking(true, true);
    Step(Frames(4.5));
    EXPECT_TRUE(Active(menu().scr_Finish));
    EXPECT_EQ(menu().mBtn_Finish_Next->gameObject()->activeSelf(), c.next);
    EXPECT_EQ(menu().txt_Finish_LastLevel->gameObject()->activeSelf(), !c.next);
    EXPECT_EQ(menu().rt_Finish_ButtonsContainer->anchoredPosition().y, -300.0f);
  }
  engine::LogCapture log;
  game::GameController::main->NextLevel();
  Step(Frames(1));
  EXPECT_TRUE(log.Contains("no level follows level 4"));
  EXPECT_EQ(Globals::gameState, State::finish);
  EXPECT_TRUE(Active(menu().scr_Finish));
}

// The routine of the finish screen ends with the screen: leaving for the menu or replaying
// before it has run its course never brings the game-complete screen up afterwards.
TEST_F(FinishScreenTest, LeavingTheLastLevelsFinishScreenEndsItsRoutine) {
  const struct {
    const char* way;
    void (*leave)();
    int after;
  } cases[] = {
      {"back to the menu", [] { menu().ToMainMenu(); }, State::menu},
      {"replay", [] { game::GameController::main->StopGame(); }, State::gameLoaded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    Boot();
    LoadLevel1();
    // Level 1 as the last level: the slots end after it.
    game::Data::main->levels.resize(2);
    FinishTaking(true, true);
    Step(Frames(1));
    c.leave();
    Step(Frames(6));
    Settle();
    EXPECT_EQ(Globals::gameState, c.after);
    EXPECT_FALSE(Active(menu().scr_GameComplete));
    EXPECT_FALSE(Active(menu().scr_Finish));
  }
}

}  // namespace
}  // namespace menutest
