// The level editor's costs on the largest shipped level: one step of a drag (an edit recorded as
// whole-document snapshots before and after, merged into the drag's step), one undo, and reading
// and writing the level file's document. A drag makes one edit a frame, so its step must stay
// far below a frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/CommandLine.h"
#include "game/editor/LevelEditor.h"

namespace {

game::EditorDocument LargestLevel() {
  game::EditorDocument doc;
  std::string error;
  doc.LoadFile((std::filesystem::path(engine::CommandLine::DefaultContentDir()) / "levels/Level28.json").string(), error);
  return doc;
}

void BM_EditorDragStep(benchmark::State& state) {
  game::LevelEditor editor(LargestLevel());
  const int id = editor.document().objects()[1].id;
  editor.BeginDrag();
  double x = 0;
  for (auto _ : state) {
    x = x > 5 ? 0 : x + 0.05;
    benchmark::DoNotOptimize(editor.MoveTo(id, {x, 0}));
  }
  editor.EndDrag();
}
BENCHMARK(BM_EditorDragStep);

void BM_EditorUndoRedo(benchmark::State& state) {
  game::LevelEditor editor(LargestLevel());
  editor.MoveTo(editor.document().objects()[1].id, {1, 1});
  for (auto _ : state) {
    benchmark::DoNotOptimize(editor.Undo());
    benchmark::DoNotOptimize(editor.Redo());
  }
}
BENCHMARK(BM_EditorUndoRedo);

void BM_EditorDocumentToText(benchmark::State& state) {
  const game::EditorDocument doc = LargestLevel();
  for (auto _ : state) benchmark::DoNotOptimize(doc.ToText());
}
BENCHMARK(BM_EditorDocumentToText);

}  // namespace

BENCHMARK_MAIN();
