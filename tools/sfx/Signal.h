#pragma once
// Signal: a buffer of float samples in [-1, 1] at a fixed rate, mono or stereo (interleaved), and
// the few whole-buffer operations every clip ends with: mixing voices in at a time, taming the
// level, soft edges so no clip starts or stops with a click.

#include <cstddef>
#include <vector>

namespace sfx {

class Signal {
 public:
  Signal(int rate, float seconds, int channels = 1);

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  int frames() const { return static_cast<int>(samples_.size()) / channels_; }
  float seconds() const { return static_cast<float>(frames()) / static_cast<float>(rate_); }
  /// Seconds of frame `i`.
  float TimeAt(int i) const { return static_cast<float>(i) / static_cast<float>(rate_); }

  float& at(int frame, int channel = 0) { return samples_[static_cast<std::size_t>(frame * channels_ + channel)]; }
  float at(int frame, int channel = 0) const { return samples_[static_cast<std::size_t>(frame * channels_ + channel)]; }
  const std::vector<float>& samples() const { return samples_; }

  /// Adds `other` starting at `atSeconds`, scaled by `gain`; a mono signal mixed into a stereo
  /// one is placed by `pan` (-1 left, 0 centre, 1 right, equal power). The part that would run
  /// past the end is dropped.
  void Mix(const Signal& other, float atSeconds, float gain = 1.0f, float pan = 0.0f);
  void Scale(float gain);
  float Peak() const;
  /// Scales so the loudest sample is `peak` (a silent signal stays silent).
  void Normalize(float peak);
  /// Raised-cosine fade in over the first `inSeconds` and out over the last `outSeconds`.
  void FadeEdges(float inSeconds, float outSeconds);
  /// Removes any offset from zero that asymmetric shapes leave (a gentle 20 Hz high-pass).
  void RemoveDc();
  /// Makes the signal loop without a seam: the last `tailSeconds` (a reverb tail rendered past
  /// the loop's end) are added onto its start and cut off.
  void WrapTail(float tailSeconds);

 private:
  int rate_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace sfx
