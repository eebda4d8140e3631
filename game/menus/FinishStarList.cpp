/*
 * Decides which finish stars pop, when, with which clip and at what size, from its arguments
 * alone.
 */
#include "game/menus/FinishStarList.h"

#include <cmath>

#include "game/toolkit/Ease.h"

namespace game {

std::vector<FinishStarList::Entry> FinishStarList::Sequence(bool allNormalTaken, bool allSecretTaken) {
  std::vector<Entry> list;
  list.push_back({0, 0.7f, 0});
  if (allNormalTaken) list.push_back({1, 1.4f, 0});
  if (allSecretTaken) list.push_back({2, allNormalTaken ? 2.1f : 1.4f, 0});
  // The notes climb to clip 2 whatever the number of stars.
  int clip = 3 - static_cast<int>(list.size());
  // One star gets clip 2, two get 1 and 2, three get 0, 1 and 2.
  for (Entry& e : list) e.clip = clip++;
  return list;
}

bool FinishStarList::ShownAtOnce(bool earnedBefore, bool allTakenNow) { return earnedBefore && !allTakenNow; }

// The eighth power magnifies the overshoot: 1.1 becomes about 2.14.
float FinishStarList::PopScale(float c) { return std::pow(Ease::OutBack(c), 8.0f); }

}  // namespace game
