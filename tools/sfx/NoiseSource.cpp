#include "tools/sfx/NoiseSource.h"

namespace sfx {

float NoiseSource::Unit() {
  // xorshift32: plenty for audio noise, and the same sequence on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float NoiseSource::White() { return Unit() * 2.0f - 1.0f; }

}  // namespace sfx
