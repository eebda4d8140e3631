/*
 * Edits one interleaved buffer in place. Times in seconds become frame counts through the signal's
 * own rate, and the length follows from the buffer size, so shrinking the buffer shortens the
 * signal. Mixing does not clip, so Normalize sets the final peak only if it runs after the last
 * Mix.
 */
#include "tools/sfx/Signal.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Any channel count other than 2 becomes mono, and a negative length gives an empty signal.
Signal::Signal(int rate, float seconds, int channels)
    : rate_(rate), channels_(channels == 2 ? 2 : 1),
      samples_(static_cast<size_t>(std::max(0.0f, std::round(seconds * static_cast<float>(rate)))) *
               static_cast<size_t>(channels_)) {}

void Signal::Mix(const Signal& other, float atSeconds, float gain, float pan) {
  const int start = static_cast<int>(std::lround(atSeconds * static_cast<float>(rate_)));
  // Pan -1..1 maps to 0..pi/2. The centre gives pi/4, where both gains are 1; hard left gives
  // about 1.41 and 0.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
  const float left = std::cos(angle) * std::sqrt(2.0f), right = std::sin(angle) * std::sqrt(2.0f);
  for (int i = 0; i < other.frames(); ++i) {
    const int j = start + i;
    // With a negative start, the frames before zero are skipped and the rest still lands in time.
    if (j < 0) continue;
    if (j >= frames()) break;
    if (channels_ == other.channels_) {
      for (int c = 0; c < channels_; ++c) at(j, c) += other.at(i, c) * gain;
    } else if (channels_ == 2) {
      at(j, 0) += other.at(i) * gain * left;
      at(j, 1) += other.at(i) * gain * right;
    } else {
      at(j) += 0.5f * (other.at(i, 0) + other.at(i, 1)) * gain;
    }
  }
}

void Signal::Scale(float gain) {
  for (float& s : samples_) s *= gain;
}

float Signal::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Signal::Normalize(float peak) {
  const float now = Peak();
  // The threshold keeps near-silence from being divided by almost zero.
  if (now > 1e-9f) Scale(peak / now);
}

void Signal::FadeEdges(float inSeconds, float outSeconds) {
  const int n = frames();
  const int fadeIn = std::min(n, static_cast<int>(inSeconds * static_cast<float>(rate_)));
  const int fadeOut = std::min(n, static_cast<int>(outSeconds * static_cast<float>(rate_)));
  for (int i = 0; i < fadeIn; ++i) {
    const float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fadeIn));
    for (int c = 0; c < channels_; ++c) at(i, c) *= g;
  }
  for (int i = 0; i < fadeOut; ++i) {
    const float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fadeOut));
    // Counts back from the last frame, which gets gain 0; where the two fades overlap, their gains
    // multiply.
    for (int c = 0; c < channels_; ++c) at(n - 1 - i, c) *= g;
  }
}

void Signal::RemoveDc() {
  // Pole of the high-pass, about 0.997 at 44.1 kHz; closer to 1 means a lower cutoff.
  const float r = 1.0f - 2.0f * kPi * 20.0f / static_cast<float>(rate_);
  for (int c = 0; c < channels_; ++c) {
    float lastIn = 0, lastOut = 0;
    for (int i = 0; i < frames(); ++i) {
      const float x = at(i, c);
      lastOut = x - lastIn + r * lastOut;
      lastIn = x;
      at(i, c) = lastOut;
    }
  }
}

void Signal::WrapTail(float tailSeconds) {
  const int tail = std::min(frames(), static_cast<int>(std::lround(tailSeconds * static_cast<float>(rate_))));
  const int keep = frames() - tail;
  // With 10 frames and a tail of 3, frames 7..9 are added onto 0..2 and 7 remain. A tail longer
  // than the kept part is folded only as far as that part reaches.
  for (int i = 0; i < tail && i < keep; ++i)
    for (int c = 0; c < channels_; ++c) at(i, c) += at(keep + i, c);
  samples_.resize(static_cast<size_t>(keep * channels_));
}

}  // namespace sfx
