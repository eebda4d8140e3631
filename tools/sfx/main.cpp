// wobble_sfx: writes every sound effect and music loop of the game as 16-bit WAV files.
//
//   wobble_sfx OUTPUT_ROOT     writes OUTPUT_ROOT/audio/*.wav and OUTPUT_ROOT/audio/clips.txt
//   wobble_sfx --list          prints the content paths it would write
//
// The build runs it once per change of the synthesiser; the files are laid out like the content
// folder, so a content path such as "audio/Star_0.wav" names the same file in either place.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/WavFile.h"
#include "tools/sfx/ClipBank.h"

namespace {

int List() {
  for (const sfx::ClipRecipe& recipe : sfx::ClipBank::All()) std::puts(recipe.path.c_str());
  return 0;
}

bool WriteClip(const std::filesystem::path& root, const sfx::ClipRecipe& recipe) {
  const sfx::Signal signal = sfx::ClipBank::Render(recipe);
  const std::filesystem::path file = root / recipe.path;
  std::string error;
  if (!engine::WavFile::Write(file.string(), signal.samples(), signal.channels(), signal.rate(), &error)) {
    std::fprintf(stderr, "wobble_sfx: cannot write %s: %s\n", file.string().c_str(), error.c_str());
    return false;
  }
  return true;
}

int WriteAll(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::create_directories(root / "audio", ec);
  if (ec) {
    std::fprintf(stderr, "wobble_sfx: cannot create %s: %s\n", (root / "audio").string().c_str(), ec.message().c_str());
    return 1;
  }
  std::string manifest;
  int failed = 0;
  for (const sfx::ClipRecipe& recipe : sfx::ClipBank::All()) {
    if (WriteClip(root, recipe)) manifest += recipe.path + "\n";
    else ++failed;
  }
  // The manifest is written last: the build treats it as the sign that every clip is there.
  if (failed == 0) std::ofstream(root / "audio" / "clips.txt", std::ios::binary) << manifest;
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) return List();
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: wobble_sfx OUTPUT_ROOT | --list\n", stderr);
    return 2;
  }
  return WriteAll(argv[1]);
}
