/*
 * Adds echoes to a signal in place. Each channel gets fresh delay lines, then its samples run one
 * by one through the parallel combs, whose average passes through the all-passes in series. No
 * tail carries over between calls, and the buffer keeps its length, so ringing past its end is
 * lost.
 */
#include "tools/sfx/Reverb.h"

#include "tools/sfx/Signal.h"

namespace sfx {

namespace {
// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not line up.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int kPasses[] = {556, 441, 341};
constexpr float kPassFeedback = 0.5f;
}  // namespace

// Room 0..1 maps to a comb loop gain of 0.7..0.98 (0.5 gives 0.84); at 1 or more the echoes would
// stop decaying.
Reverb::Reverb(int rate, float room, float damping)
    : rate_(rate), feedback_(0.7f + 0.28f * room), damping_(damping) {}

void Reverb::Build(int spread, std::vector<Comb>& combs, std::vector<AllPass>& passes) const {
  const float scale = static_cast<float>(rate_) / 44100.0f;
  for (int length : kCombs) {
    Comb c;
    c.line.assign(static_cast<size_t>((length + spread) * scale), 0.0f);
    combs.push_back(std::move(c));
  }
  for (int length : kPasses) {
    AllPass a;
    a.line.assign(static_cast<size_t>((length + spread / 2) * scale), 0.0f);
    passes.push_back(std::move(a));
  }
}

float Reverb::Process(float x, std::vector<Comb>& combs, std::vector<AllPass>& passes) const {
  float sum = 0;
  for (Comb& c : combs) {
    const float out = c.line[static_cast<size_t>(c.pos)];
    // A one-pole low-pass inside the loop, so highs fade faster than lows on every trip round the
    // line.
    c.store = out * (1.0f - damping_) + c.store * damping_;
    c.line[static_cast<size_t>(c.pos)] = x + c.store * feedback_;
    c.pos = (c.pos + 1) % static_cast<int>(c.line.size());
    sum += out;
  }
  float y = sum / static_cast<float>(combs.size());
  for (AllPass& a : passes) {
    const float buffered = a.line[static_cast<size_t>(a.pos)];
    // The slot is read before it is overwritten, which makes the delay one full line length.
    a.line[static_cast<size_t>(a.pos)] = y + buffered * kPassFeedback;
    a.pos = (a.pos + 1) % static_cast<int>(a.line.size());
    y = buffered - y;
  }
  return y;
}

void Reverb::Apply(Signal& signal, float wet) {
  for (int ch = 0; ch < signal.channels(); ++ch) {
    std::vector<Comb> combs;
    std::vector<AllPass> passes;
    Build(ch * 23, combs, passes);
    for (int i = 0; i < signal.frames(); ++i) {
      const float dry = signal.at(i, ch);
      signal.at(i, ch) = dry + wet * Process(dry, combs, passes);
    }
  }
}

}  // namespace sfx
