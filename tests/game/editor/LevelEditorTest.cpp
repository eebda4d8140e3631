// The editor's edits on a real shipped level: each one undone gives the saved JSON back, redone
// the edited one; drags merge; snapping; hit testing; refused edits change nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "game/editor/LevelEditor.h"

namespace {

using game::EditorHit;
using game::EditorKind;
using game::EditorPoint;
using game::LevelEditor;

// The load is checked with EXPECT, as the function returns a value; after a failed load the test
// goes on with whatever the document holds.
game::EditorDocument ShippedLevel(int n) {
  game::EditorDocument doc;
  std::string error;
  const auto file = std::filesystem::path(WOBBLE_CONTENT_DIR) / "levels" / ("Level" + std::to_string(n) + ".json");
  EXPECT_TRUE(doc.LoadFile(file.string(), error)) << error;
  return doc;
}

// 0 (which every edit refuses) once the object is gone or renamed.
int IdOf(const LevelEditor& e, const char* name) {
  // The id is looked up by name at the moment of each edit, so one operation can run on a fresh
  // level as well as on one that earlier operations have changed.
  const game::EditorObject* o = e.document().FindByName(name);
  return o ? o->id : 0;
}

// One named edit. The callback returns whether the editor accepted it; edits that return an id
// count as accepted when it is not 0.
struct Op {
  const char* name;
  std::function<bool(LevelEditor&)> edit;
};

// Each edit on Level 12 (rocks, stars, a bar of two kinds, the finish).
std::vector<Op> Ops() {
  // Every entry must really change Level 12, because the undo test expects the edited JSON to
  // differ from the saved one. A value equal to what the level already has would fail there.
  return {
      {"add a rock", [](LevelEditor& e) { return e.Add(EditorKind::Rock, {1.02, 2.01}) != 0; }},
      {"add a designed effector",
       [](LevelEditor& e) { return e.Add(EditorKind::Effector, {0, 0}, game::Effector::Type::Platform) != 0; }},
      {"add a portal pair", [](LevelEditor& e) { return e.Add(EditorKind::PortalPair, {0, 1}) != 0; }},
      {"move", [](LevelEditor& e) { return e.MoveTo(IdOf(e, "Slope"), {0.5, 0.25}); }},
      {"move by", [](LevelEditor& e) { return e.MoveBy(IdOf(e, "Player"), {0.1, -0.2}); }},
      {"rotate", [](LevelEditor& e) { return e.Rotate(IdOf(e, "Cliff"), 30); }},
      {"scale", [](LevelEditor& e) { return e.Scale(IdOf(e, "Cliff"), {2, 0.5}); }},
      {"turn and scale", [](LevelEditor& e) { return e.Transform(IdOf(e, "Cliff"), -20, {1.5, 1.5}); }},
      {"delete", [](LevelEditor& e) { return e.Delete(IdOf(e, "CliffFace")); }},
      {"duplicate", [](LevelEditor& e) { return e.Duplicate(IdOf(e, "Slope")) != 0; }},
      {"rename", [](LevelEditor& e) { return e.Rename(IdOf(e, "Slope"), "Ramp"); }},
      {"insert a point", [](LevelEditor& e) { return e.InsertPoint(IdOf(e, "Slope"), 1, {-8.0, 1.9}); }},
      {"move a point", [](LevelEditor& e) { return e.MovePoint(IdOf(e, "Slope"), 0, {-8.5, 2.5}); }},
      {"remove a point", [](LevelEditor& e) { return e.RemovePoint(IdOf(e, "Slope"), 3); }},
      {"bar count", [](LevelEditor& e) { return e.SetBarCount(game::Effector::Type::Weightless, 3); }},
      {"bar entry added", [](LevelEditor& e) { return e.SetBarCount(game::Effector::Type::Impulse, 1); }},
      {"bar entry removed", [](LevelEditor& e) { return e.SetBarCount(game::Effector::Type::CancelAllEffects, 0); }},
      {"override", [](LevelEditor& e) {
         // Sets a component field that the editor has no typed member for.
         return e.SetOverride(IdOf(e, "Slope"), "RockProcedural", "perlinSize", 4);
       }},
      {"override removed", [](LevelEditor& e) {
         // A null value takes the override away.
         return e.SetOverride(IdOf(e, "Slope"), "PolygonCollider2D", "sharedMaterial", nullptr);
       }},
      {"level fields",
       [](LevelEditor& e) {
         // Three fields change in one copy and go in with one SetFields, so a single Undo has to
         // bring all three back.
         game::EditorLevelFields f = e.document().fields();
         f.minimumTolerance = 0.35;
         f.threeStars.clear();
         f.solution[0].position = {-1.5, 0.45};
         return e.SetFields(f);
       }},
  };
}

TEST(LevelEditor, EveryEditUndoesToTheSavedJsonAndRedoesToTheEditedOne) {
  for (const Op& op : Ops()) {
    SCOPED_TRACE(op.name);
    // A new editor for each operation, so that no edit builds on another and the history holds
    // exactly one step.
    LevelEditor editor(ShippedLevel(12));
    const auto saved = editor.document().ToJson();
    ASSERT_TRUE(op.edit(editor));
    const auto edited = editor.document().ToJson();
    EXPECT_NE(edited, saved);
    EXPECT_TRUE(editor.modified());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.document().ToJson(), saved);
    // Being modified depends on where the history stands, not on whether an edit was ever made:
    // going back to the saved state clears it.
    EXPECT_FALSE(editor.modified());
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(editor.document().ToJson(), edited);
    // A second Redo must find nothing, which shows that the edit was recorded as one step.
    EXPECT_FALSE(editor.Redo());
  }
}

TEST(LevelEditor, AHundredAndFiftyStepsUndoOneByOneAndRedoBack) {
  LevelEditor editor(ShippedLevel(12));
  // Holds the JSON after each step that changed the level, with the starting state at index 0.
  // Undo and Redo are then checked against it in both directions.
  std::vector<nlohmann::ordered_json> states{editor.document().ToJson()};
  const std::vector<Op> ops = Ops();
  for (int i = 0; i < 150; ++i) {
    // A new place or angle every time, so most steps change the level; the table's edits between.
    const bool done = i % 3 == 0   ? editor.MoveTo(IdOf(editor, "Player"), {-6.0 + 0.05 * i, 3.6})
                      : i % 3 == 1 ? editor.Rotate(IdOf(editor, "Cliff"), i)
                                   : ops[static_cast<size_t>(i) % ops.size()].edit(editor);
    // An edit may be refused here, for instance on the slope once it has been renamed to Ramp, and
    // is then not counted. The loop relies on a refused edit leaving no step behind.
    if (done && !(editor.document().ToJson() == states.back())) states.push_back(editor.document().ToJson());
  }
  // 101 states are 100 steps that can be undone, so this also shows that the history is not cut
  // off below that.
  ASSERT_GE(states.size(), 101u);
  EXPECT_GE(editor.history().undoSteps(), states.size() - 1);
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(editor.Undo()) << i;
    ASSERT_EQ(editor.document().ToJson(), states[i - 1]) << i;
  }
  // With the loop above this fixes the number of steps exactly: one more than the recorded states
  // would still be there to undo.
  EXPECT_FALSE(editor.Undo());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(editor.Redo());
    ASSERT_EQ(editor.document().ToJson(), states[i]) << i;
  }
}

// The three drags touch the same rock, so that each Undo shows which part it took back: first the
// transform, then the point, then the move.
TEST(LevelEditor, ADragIsOneStepAndAnEditAfterUndoDropsTheRedo) {
  LevelEditor editor(ShippedLevel(12));
  const auto saved = editor.document().ToJson();
  const int slope = IdOf(editor, "Slope");
  editor.BeginDrag();
  // Thirty moves of 0.05 add up to 1.5, the position expected after the first Undo.
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(editor.MoveBy(slope, {0.05, 0}));
  editor.EndDrag();
  editor.BeginDrag();
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(editor.MovePoint(slope, 0, {-8.6, 2.0 + 0.05 * i}));
  editor.EndDrag();
  // Two fingers turning and pinching: one step too.
  editor.BeginDrag();
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(editor.Transform(slope, 3.0 * i, {1 + 0.1 * i, 1 + 0.1 * i}));
  editor.EndDrag();
  EXPECT_EQ(editor.history().undoSteps(), 3u);
  ASSERT_TRUE(editor.Undo());
  // The transform turned and scaled the rock about its outline's centre, which also shifts the
  // position; the Undo has to restore that as well.
  EXPECT_EQ(editor.document().Find(slope)->position, (EditorPoint{1.5, 0}));
  ASSERT_TRUE(editor.Undo());
  // The drag took this point up to y = 2.5. Its start value of 2.0 comes back, not the step before
  // the last.
  EXPECT_EQ(editor.document().Find(slope)->points[0], (EditorPoint{-8.6, 2.0}));
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.document().ToJson(), saved);
  // Brings back the first drag and leaves two steps that could be redone, so that the Rotate after
  // it has something to drop.
  ASSERT_TRUE(editor.Redo());
  ASSERT_TRUE(editor.Rotate(slope, 10));
  EXPECT_FALSE(editor.history().canRedo());
  // Two moves outside a drag are two steps.
  ASSERT_TRUE(editor.MoveBy(slope, {0.05, 0}));
  ASSERT_TRUE(editor.MoveBy(slope, {0.05, 0}));
  // The redone drag, the rotation and the two single moves make four.
  EXPECT_EQ(editor.history().undoSteps(), 4u);
}

TEST(LevelEditor, RefusedEditsChangeNothingAndRecordNoStep) {
  LevelEditor editor(ShippedLevel(12));
  const auto saved = editor.document().ToJson();
  const int slope = IdOf(editor, "Slope");
  const int player = IdOf(editor, "Player");
  // The lambdas share one editor and run in order, so a case that did change something would show
  // up in the JSON comparison at the end.
  const std::pair<const char*, std::function<bool()>> refused[] = {
      {"unknown id", [&] { return editor.MoveTo(9999, {0, 0}); }},
      {"not a number", [&] { return editor.MoveTo(slope, {std::nan(""), 0}); }},
      {"far away", [&] { return editor.MoveTo(slope, {2e5, 0}); }},
      {"scale 0", [&] { return editor.Scale(slope, {0, 1}); }},
      {"point index", [&] { return editor.MovePoint(slope, 99, {0, 0}); }},
      {"points of a ball", [&] { return editor.InsertPoint(player, 0, {0, 0}); }},
      {"outline below 3", [&] {
         game::EditorDocument d = editor.document();
         // The slope has four points. The first removal leaves three and is accepted, the second
         // would leave two and is refused, and the && then skips the third call.
         return editor.RemovePoint(slope, 0) && editor.RemovePoint(slope, 0) && editor.RemovePoint(slope, 0);
       }},
      {"negative count", [&] { return editor.SetBarCount(game::Effector::Type::Impulse, -1); }},
      {"name taken", [&] { return editor.Rename(slope, "Cliff"); }},
      {"name with a path", [&] { return editor.Rename(slope, "a/b"); }},
      {"partner of a rock", [&] { return editor.SetPartner(slope, player); }},
      {"lock a rock", [&] { return editor.SetLocked(slope, true); }},
      {"override a typed field", [&] { return editor.SetOverride(slope, "PolygonCollider2D", "points", nullptr); }},
  };
  for (const auto& [name, edit] : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(edit());
  }
  // The outline case removed one point before it was refused; undo that and all is as saved.
  while (editor.Undo()) {
  }
  EXPECT_EQ(editor.document().ToJson(), saved);
}

TEST(LevelEditor, SnapsToTheGridUnlessTurnedOff) {
  LevelEditor editor(ShippedLevel(12));
  // The grid step is 0.05: 1.024 is 20.48 steps and goes to 20, giving 1.0, and -0.976 is -19.52
  // steps and goes to -20, giving -1.0.
  const int rock = editor.Add(EditorKind::Rock, {1.024, -0.976});
  EXPECT_EQ(editor.document().Find(rock)->position, (EditorPoint{1.0, -1.0}));
  ASSERT_TRUE(editor.MoveTo(rock, {0.1234, 0.0749}));
  EXPECT_EQ(editor.document().Find(rock)->position, (EditorPoint{0.1, 0.05}));
  // Outline points snap as well: -1.337 is -26.74 steps, which rounds to -27 and gives -1.35.
  ASSERT_TRUE(editor.MovePoint(rock, 0, {-1.337, -0.51}));
  EXPECT_EQ(editor.document().Find(rock)->points[0], (EditorPoint{-1.35, -0.5}));
  // The written numbers carry no float noise.
  EXPECT_EQ(editor.document().ToJson()["children"].back()["position"].dump(), "[0.1,0.05,0]");
  editor.setSnapping(false);
  ASSERT_TRUE(editor.MoveTo(rock, {0.1234, 0.0749}));
  EXPECT_EQ(editor.document().Find(rock)->position, (EditorPoint{0.1234, 0.0749}));
  // -0.024 is about half a step below zero, -0.48 steps, and rounds to zero from the negative
  // side.
  EXPECT_DOUBLE_EQ(LevelEditor::SnapValue(-0.024), 0.0);
  // EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal, so the sign needs its own check. Without it a
  // level file could get a "-0.0".
  EXPECT_FALSE(std::signbit(LevelEditor::SnapValue(-0.024)));
}

TEST(LevelEditor, HitTestFindsHandlesPointsEdgesThenTheTopObject) {
  LevelEditor editor(ShippedLevel(12));
  // Keeps the rock and the water at exactly the coordinates given, so the distances tested below
  // hold.
  editor.setSnapping(false);
  const int slope = IdOf(editor, "Slope");
  const int rock = editor.Add(EditorKind::Rock, {-7.0, 1.1});  // on top of the slope
  const int water = editor.Add(EditorKind::Water, {5, -3});
  // Clears the selection, so that the first hits are decided by the objects and not by the points
  // or handle of a selected one.
  editor.Select(0);
  EXPECT_EQ(editor.HitTest({-7.0, 1.1}).id, rock);
  EXPECT_EQ(editor.HitTest({-5.6, 0.0}).id, slope);
  // The water is centred on x = 5 and reaches 2 to each side, up to x = 7. So 6.9 is inside, and
  // 7.3 on the next line is too far out for the default radius.
  EXPECT_EQ(editor.HitTest({6.9, -3}).id, water);       // inside the 4 x 2 box
  EXPECT_EQ(editor.HitTest({7.3, -3}).what, EditorHit::What::None);
  EXPECT_EQ(editor.HitTest({0, 4.5}).what, EditorHit::What::None);

  // With the slope selected, its outline points, edges and turn handle can be hit, which the next
  // checks rely on.
  editor.Select(slope);
  const EditorHit point = editor.HitTest({-8.6, 1.2});
  EXPECT_EQ(point.what, EditorHit::What::Point);
  EXPECT_EQ(point.index, 1);
  const EditorHit edge = editor.HitTest({-7.0, 0.3});
  EXPECT_EQ(edge.what, EditorHit::What::Edge);
  EXPECT_EQ(edge.index, 1);
  const game::EditorObject& s = *editor.document().Find(slope);
  // The handle's place is computed from the object, so this holds wherever the handle is drawn, as
  // long as drawing and hit testing share that function.
  EXPECT_EQ(editor.HitTest(LevelEditor::RotateHandle(s)).what, EditorHit::What::RotateHandle);
  // A finger's wider radius still finds a point it misses with the pointer's.
  EXPECT_NE(editor.HitTest({-8.35, 1.2}, 0.1).what, EditorHit::What::Point);
  // The point is at x = -8.6, which is 0.25 away: outside a radius of 0.1 and inside one of 0.3.
  EXPECT_EQ(editor.HitTest({-8.35, 1.2}, 0.3).what, EditorHit::What::Point);

  // World and local frames turn into each other for a moved, turned, scaled object.
  game::EditorObject o;
  o.position = {1, 2};
  o.angle = 90;
  o.scale = {2, 3};
  // The order is scale, turn, move: (1, 1) scaled by (2, 3) is (2, 3), turned by 90 degrees is
  // (-3, 2), and moved by (1, 2) is (-2, 4). Another order gives another point.
  const EditorPoint w = LevelEditor::ToWorld(o, {1, 1});
  EXPECT_NEAR(w.x, -2, 1e-9);
  EXPECT_NEAR(w.y, 4, 1e-9);
  // The inverse undoes the steps in reverse and ends with a division by the scale, one reason why
  // a scale of 0 cannot be allowed.
  const EditorPoint l = LevelEditor::ToLocal(o, w);
  EXPECT_NEAR(l.x, 1, 1e-9);
  EXPECT_NEAR(l.y, 1, 1e-9);
}

// A link is kept on both portals, so every edit that changes one side has to mend the other, or an
// object would point at a partner that does not point back.
TEST(LevelEditor, PortalsLinkInPairsAndDeletingOneLeavesTheOtherAlone) {
  LevelEditor editor(ShippedLevel(12));
  const int a = editor.Add(EditorKind::Portal, {-1, 1});
  const int b = editor.Add(EditorKind::Portal, {1, 1});
  const int c = editor.Add(EditorKind::Portal, {3, 1});
  ASSERT_TRUE(editor.SetPartner(a, b));
  EXPECT_EQ(editor.document().Find(b)->partner, a);
  ASSERT_TRUE(editor.SetPartner(c, a));  // a leaves b for c
  EXPECT_EQ(editor.document().Find(a)->partner, c);
  EXPECT_EQ(editor.document().Find(b)->partner, 0);
  const auto out = editor.document().ToJson();
  // Three portals were added last, so the third from the end is the first of them. The file stores
  // the partner by name, while the document stores it by id.
  EXPECT_EQ(out["children"][out["children"].size() - 3]["overrides"]["Portal"]["otherPortal"], "Portal3");
  // The original keeps its partner, and a portal has just one, so the copy has to start unlinked.
  const int copy = editor.Duplicate(a);
  EXPECT_EQ(editor.document().Find(copy)->partner, 0);
  ASSERT_TRUE(editor.Delete(c));
  EXPECT_EQ(editor.document().Find(a)->partner, 0);
  // The child count taken earlier still works: one portal was copied and one deleted since, and
  // nothing in front of this one changed, so the index leads to the same portal.
  EXPECT_TRUE(editor.document().ToJson()["children"][out["children"].size() - 3]["overrides"]["Portal"]["otherPortal"].is_null());
}

TEST(LevelEditorEffectors, ADesignedEffectorIsLockedUntilFreedAndKeepsItsKind) {
  LevelEditor editor(ShippedLevel(17));
  const int cannon = editor.Add(EditorKind::Cannon, {1, 1});
  // This effector comes from the level file and the cannon from Add, so both ways for an object to
  // become locked are covered.
  const int lockedImpulse = IdOf(editor, "LockedImpulse");
  EXPECT_TRUE(editor.document().Find(cannon)->locked);
  EXPECT_EQ(editor.document().Find(cannon)->effector, game::Effector::Type::Cannon);
  ASSERT_TRUE(editor.SetLocked(lockedImpulse, false));
  const auto out = editor.document().ToJson();
  // An object's index in the document is also its index among the written children.
  const auto& entry = out["children"][*editor.document().IndexOf(lockedImpulse)];
  // The lock is stored as the effector's isDefault: true while locked, false once freed. Freeing
  // it leaves the prefab as it was.
  EXPECT_EQ(entry["overrides"]["Effector"]["isDefault"], false);
  EXPECT_EQ(entry["prefab"], "prefabs/Effector_Impulse.json");
  EXPECT_EQ(out["children"].back()["prefab"], "prefabs/Effector_Cannon.json");
  ASSERT_TRUE(editor.Undo());
  EXPECT_TRUE(editor.document().Find(lockedImpulse)->locked);
  // Override reads the same flag as the file would hold it, so the typed member and the override
  // view must agree after an Undo.
  EXPECT_EQ(LevelEditor::Override(*editor.document().Find(lockedImpulse), "Effector", "isDefault"), true);
}

}  // namespace

namespace {

// A shipped rock sits at (0, 0) with its outline far away: it turns and scales about the
// outline's box centre, which stays put, and its turn handle stands above that centre. Other
// kinds keep turning about their position.
TEST(LevelEditor, ARockTurnsAndScalesAboutItsOutlineCentre) {
  LevelEditor editor(ShippedLevel(12));
  const int slope = IdOf(editor, "Slope");
  // A copy, not a reference, because the edits below change the object in the document.
  const game::EditorObject before = *editor.document().Find(slope);
  ASSERT_EQ(before.kind, EditorKind::Rock);
  const auto [lo, hi] = LevelEditor::Bounds(before);
  const EditorPoint centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  const EditorPoint pivot = LevelEditor::Pivot(before);
  EXPECT_NEAR(pivot.x, centre.x, 1e-9);
  EXPECT_NEAR(pivot.y, centre.y, 1e-9);
  // If the centre lay close to the position, turning about either would look nearly alike and the
  // checks below would prove little.
  ASSERT_GT(std::hypot(pivot.x - before.position.x, pivot.y - before.position.y), 1.0) << "the fixture's point";

  const EditorPoint handle = LevelEditor::RotateHandle(before);
  EXPECT_NEAR(handle.x, pivot.x, 1e-9);
  // The handle is above the top of the outline, so it does not cover the rock's own points.
  EXPECT_GT(handle.y, hi.y);

  const std::function<bool()> edits[] = {
      [&] { return editor.Rotate(slope, 90); },
      [&] { return editor.Scale(slope, {2, 2}); },
      [&] { return editor.Transform(slope, -45, {0.5, 1.5}); },
  };
  // The edits build on each other, and each time the pivot is compared with the first one, so a
  // small drift would add up. Holding the centre still means moving the position: a centre at (3,
  // 0) turned by 90 degrees about the origin would go to (0, 3), so the position has to become (3,
  // -3).
  for (const auto& edit : edits) {
    ASSERT_TRUE(edit());
    const EditorPoint now = LevelEditor::Pivot(*editor.document().Find(slope));
    EXPECT_NEAR(now.x, pivot.x, 1e-3);
    EXPECT_NEAR(now.y, pivot.y, 1e-3);
  }
  // One step each, undone back to the very position.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(editor.Undo());
  // Compared exactly, without a tolerance: Undo must restore the stored position, not work it out
  // by turning and scaling back.
  EXPECT_EQ(editor.document().Find(slope)->position, before.position);

  // The contrast case: a star has no outline, so its pivot is its position and a turn leaves that
  // untouched.
  const int star = editor.Add(EditorKind::StarNormal, {2, 1});
  ASSERT_TRUE(editor.Rotate(star, 30));
  EXPECT_EQ(editor.document().Find(star)->position, (EditorPoint{2, 1}));
}

}  // namespace
