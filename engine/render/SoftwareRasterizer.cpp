#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// a * b / 255, rounded, for bytes.
inline int Mul255(int a, int b) {
  const int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t Pack(Color32 c) {
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
         static_cast<uint32_t>(c.a) << 24;
}
inline Color32 Unpack(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
}

template <BlendMode Mode>
inline void Put(Color32& d, int r, int g, int b, int a) {
  if constexpr (Mode == BlendMode::None) {
    d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
  } else if constexpr (Mode == BlendMode::Blend) {
    if (a <= 0) return;
    if (a >= 255) {
      d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
      return;
    }
    // Two channels per multiply: red/blue and green/alpha lanes of 16 bits. The source alpha
    // lane is 255, so alpha comes out as a + dst.a (1 - a).
    const uint32_t w = static_cast<uint32_t>(a + (a >> 7)), iw = 256 - w;
    const uint32_t dst = Pack(d);
    const uint32_t rb = ((static_cast<uint32_t>(r) | static_cast<uint32_t>(b) << 16) * w + (dst & 0xFF00FFu) * iw) >> 8;
    const uint32_t ga = (static_cast<uint32_t>(g) | 0xFF0000u) * w + ((dst >> 8) & 0xFF00FFu) * iw;
    d = Unpack((rb & 0xFF00FFu) | (ga & 0xFF00FF00u));
  } else {
    if (a <= 0) return;
    d.r = static_cast<uint8_t>(std::min(255, d.r + Mul255(r, a)));
    d.g = static_cast<uint8_t>(std::min(255, d.g + Mul255(g, a)));
    d.b = static_cast<uint8_t>(std::min(255, d.b + Mul255(b, a)));
  }
}

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Texture coordinates in 16.16 texels.
inline Color32 SampleNearest(const SoftwareRasterizer::Image& img, int32_t u, int32_t v) {
  int x = u >> 16, y = v >> 16;
  x = x < 0 ? 0 : (x >= img.width ? img.width - 1 : x);
  y = y < 0 ? 0 : (y >= img.height ? img.height - 1 : y);
  return img.pixels[static_cast<size_t>(y) * img.width + x];
}

inline Color32 SampleBilinear(const SoftwareRasterizer::Image& img, int32_t u, int32_t v) {
  u -= 1 << 15;  // sample between texel centres
  v -= 1 << 15;
  const int x0 = u >> 16, y0 = v >> 16;
  const int wx = (u >> 8) & 255, wy = (v >> 8) & 255;
  auto clampX = [&img](int x) { return x < 0 ? 0 : (x >= img.width ? img.width - 1 : x); };
  auto clampY = [&img](int y) { return y < 0 ? 0 : (y >= img.height ? img.height - 1 : y); };
  const Color32* row0 = img.pixels + static_cast<size_t>(clampY(y0)) * img.width;
  const Color32* row1 = img.pixels + static_cast<size_t>(clampY(y0 + 1)) * img.width;
  const int xa = clampX(x0), xb = clampX(x0 + 1);
#if defined(__SSE2__)
  // Per channel: top = c00 (256 - wx) + c10 wx in one multiply-add of 16-bit pairs, then
  // (top (256 - wy) + bottom wy + 32768) >> 16 in floats, exact: every value stays below 2^24.
  const __m128i zero = _mm_setzero_si128(), weightsX = _mm_set1_epi32(wx << 16 | (256 - wx));
  auto pairs = [&](const Color32* row) {
    uint32_t left, right;
    std::memcpy(&left, row + xa, 4);
    std::memcpy(&right, row + xb, 4);
    const __m128i wide = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(left)),
                                                              _mm_cvtsi32_si128(static_cast<int>(right))),
                                           zero);
    return _mm_madd_epi16(_mm_unpacklo_epi16(wide, _mm_srli_si128(wide, 8)), weightsX);
  };
  const __m128 top = _mm_cvtepi32_ps(pairs(row0)), bottom = _mm_cvtepi32_ps(pairs(row1));
  const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(top, _mm_set1_ps(static_cast<float>(256 - wy))),
                                           _mm_mul_ps(bottom, _mm_set1_ps(static_cast<float>(wy)))),
                                _mm_set1_ps(32768.0f));
  const __m128i channels = _mm_srli_epi32(_mm_cvttps_epi32(sum), 16);
  const __m128i words = _mm_packs_epi32(channels, zero);
  const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, zero)));
  return Unpack(packed);
#else
  const Color32 p00 = row0[xa], p10 = row0[xb], p01 = row1[xa], p11 = row1[xb];
  auto mix = [wx, wy](int c00, int c10, int c01, int c11) {
    const int top = c00 * (256 - wx) + c10 * wx, bottom = c01 * (256 - wx) + c11 * wx;
    return static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
  };
  return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
          mix(p00.a, p10.a, p01.a, p11.a)};
#endif
}

// One row of a triangle with interpolated attributes, all in 16.16 fixed point: colour
// channels 0..255, texture coordinates in texels.
struct SpanStart {
  int32_t q[6];
  int32_t step[6];
};

// Untextured, per-vertex colours, no blending (gradients): four pixels at a time. Written out
// rather than left to the compiler: GCC 12's -O3 vectoriser miscompiles the plain loop's
// remainder (two pixels near the end of a span come out as r, g, r, g).
inline void GradientSpan(Color32* row, int x0, int x1, const SpanStart& s) {
#if defined(__SSE2__)
  auto channel = [](int32_t start, int32_t d) {
    return _mm_set_epi32(start + 3 * d, start + 2 * d, start + d, start);
  };
  __m128i vr = channel(s.q[0], s.step[0]), vg = channel(s.q[1], s.step[1]), vb = channel(s.q[2], s.step[2]),
          va = channel(s.q[3], s.step[3]);
  const __m128i dr = _mm_set1_epi32(s.step[0] * 4), dg = _mm_set1_epi32(s.step[1] * 4),
                db = _mm_set1_epi32(s.step[2] * 4), da = _mm_set1_epi32(s.step[3] * 4);
  // Four pixels as bytes r g b a: both packs saturate, which clamps to 0..255 as Clamp255 does.
  auto pixels = [&] {
    const __m128i rg = _mm_packs_epi32(_mm_srai_epi32(vr, 16), _mm_srai_epi32(vg, 16));
    const __m128i ba = _mm_packs_epi32(_mm_srai_epi32(vb, 16), _mm_srai_epi32(va, 16));
    const __m128i planes = _mm_packus_epi16(rg, ba);  // r0..r3 g0..g3 b0..b3 a0..a3
    const __m128i rgPairs = _mm_unpacklo_epi8(planes, _mm_srli_si128(planes, 4));
    const __m128i baPairs = _mm_unpacklo_epi8(_mm_srli_si128(planes, 8), _mm_srli_si128(planes, 12));
    return _mm_unpacklo_epi16(rgPairs, baPairs);
  };
  int x = x0;
  for (; x + 4 <= x1; x += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), pixels());
    vr = _mm_add_epi32(vr, dr);
    vg = _mm_add_epi32(vg, dg);
    vb = _mm_add_epi32(vb, db);
    va = _mm_add_epi32(va, da);
  }
  if (x < x1) {
    Color32 rest[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), pixels());
    std::copy(rest, rest + (x1 - x), row + x);
  }
#else
  for (int x = x0, i = 0; x < x1; ++x, ++i)
    row[x] = {static_cast<uint8_t>(Clamp255((s.q[0] + s.step[0] * i) >> 16)),
              static_cast<uint8_t>(Clamp255((s.q[1] + s.step[1] * i) >> 16)),
              static_cast<uint8_t>(Clamp255((s.q[2] + s.step[2] * i) >> 16)),
              static_cast<uint8_t>(Clamp255((s.q[3] + s.step[3] * i) >> 16))};
#endif
}

template <bool Textured, bool Bilinear, bool FlatColor, BlendMode Mode>
void DrawSpan(Color32* row, int x0, int x1, SpanStart s, const SoftwareRasterizer::Image* tex) {
  if constexpr (!Textured && !FlatColor && Mode == BlendMode::None) return GradientSpan(row, x0, x1, s);
  const int fr = Clamp255(s.q[0] >> 16), fg = Clamp255(s.q[1] >> 16), fb = Clamp255(s.q[2] >> 16),
            fa = Clamp255(s.q[3] >> 16);
  if constexpr (Textured && FlatColor) {
    // White tints (glow copies, grain tiles, sprites) leave the texel's colour: x 255 / 255 is x.
    if (fr == 255 && fg == 255 && fb == 255) {
      for (int x = x0; x < x1; ++x, s.q[4] += s.step[4], s.q[5] += s.step[5]) {
        const Color32 t = Bilinear ? SampleBilinear(*tex, s.q[4], s.q[5]) : SampleNearest(*tex, s.q[4], s.q[5]);
        Put<Mode>(row[x], t.r, t.g, t.b, fa == 255 ? t.a : Mul255(fa, t.a));
      }
      return;
    }
  }
  for (int x = x0; x < x1; ++x) {
    int r, g, b, a;
    if constexpr (FlatColor) {
      r = fr;
      g = fg;
      b = fb;
      a = fa;
    } else {
      r = Clamp255(s.q[0] >> 16);
      g = Clamp255(s.q[1] >> 16);
      b = Clamp255(s.q[2] >> 16);
      a = Clamp255(s.q[3] >> 16);
      s.q[0] += s.step[0];
      s.q[1] += s.step[1];
      s.q[2] += s.step[2];
      s.q[3] += s.step[3];
    }
    if constexpr (Textured) {
      const Color32 t = Bilinear ? SampleBilinear(*tex, s.q[4], s.q[5]) : SampleNearest(*tex, s.q[4], s.q[5]);
      r = Mul255(r, t.r);
      g = Mul255(g, t.g);
      b = Mul255(b, t.b);
      a = Mul255(a, t.a);
      s.q[4] += s.step[4];
      s.q[5] += s.step[5];
    }
    Put<Mode>(row[x], r, g, b, a);
  }
}

// row[x] = colour x texel for consecutive texels, the colour stepping linearly (16.16 fixed
// point, known to stay within bytes); returns where it stopped (the caller finishes the rest).
inline int ModulateRow(Color32* row, int x0, int x1, const Color32* texels, int32_t r, int32_t g, int32_t b, int32_t a,
                       const int32_t* step) {
#if defined(__SSE2__)
  int x = x0;
  // Per channel, the four pixels' values: start + step * lane (computed in 32 bits).
  auto channel = [](int32_t start, int32_t d) {
    return _mm_set_epi32(start + 3 * d, start + 2 * d, start + d, start);
  };
  __m128i vr = channel(r, step[0]), vg = channel(g, step[1]), vb = channel(b, step[2]), va = channel(a, step[3]);
  const __m128i dr = _mm_set1_epi32(step[0] * 4), dg = _mm_set1_epi32(step[1] * 4), db = _mm_set1_epi32(step[2] * 4),
                da = _mm_set1_epi32(step[3] * 4);
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  for (; x + 4 <= x1; x += 4, texels += 4) {
    // Colours to 16-bit lanes in pixel order r g b a: r | g << 16 and b | a << 16 per pixel.
    const __m128i rg = _mm_or_si128(_mm_srli_epi32(vr, 16), _mm_slli_epi32(_mm_srli_epi32(vg, 16), 16));
    const __m128i ba = _mm_or_si128(_mm_srli_epi32(vb, 16), _mm_slli_epi32(_mm_srli_epi32(va, 16), 16));
    const __m128i c01 = _mm_unpacklo_epi32(rg, ba), c23 = _mm_unpackhi_epi32(rg, ba);
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
    const __m128i t01 = _mm_unpacklo_epi8(t, zero), t23 = _mm_unpackhi_epi8(t, zero);
    // a * b / 255, rounded, exactly as Mul255.
    auto mul = [&half](__m128i c, __m128i tx) {
      const __m128i p = _mm_add_epi16(_mm_mullo_epi16(c, tx), half);
      return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(mul(c01, t01), mul(c23, t23)));
    vr = _mm_add_epi32(vr, dr);
    vg = _mm_add_epi32(vg, dg);
    vb = _mm_add_epi32(vb, db);
    va = _mm_add_epi32(va, da);
  }
  return x;
#else
  return x0;
#endif
}

// The common case of text, sprites and tiled grain drawn unscaled and unrotated: nearest
// sampling along one texture row.
template <bool FlatColor, BlendMode Mode>
void DrawSpanTexelRow(Color32* row, int x0, int x1, SpanStart s, const SoftwareRasterizer::Image* tex) {
  const int ty = std::clamp(s.q[5] >> 16, 0, tex->height - 1);
  const Color32* texRow = tex->pixels + static_cast<size_t>(ty) * tex->width;
  const int last = tex->width - 1;
  int32_t u = s.q[4];
  const int32_t step = s.step[4];
  if constexpr (FlatColor) {
    const int fr = Clamp255(s.q[0] >> 16), fg = Clamp255(s.q[1] >> 16), fb = Clamp255(s.q[2] >> 16),
              fa = Clamp255(s.q[3] >> 16);
    if (fr == 255 && fg == 255 && fb == 255) {
      for (int x = x0; x < x1; ++x, u += step) {
        const Color32 t = texRow[std::clamp(u >> 16, 0, last)];
        Put<Mode>(row[x], t.r, t.g, t.b, fa == 255 ? t.a : Mul255(fa, t.a));
      }
      return;
    }
    for (int x = x0; x < x1; ++x, u += step) {
      const Color32 t = texRow[std::clamp(u >> 16, 0, last)];
      Put<Mode>(row[x], Mul255(fr, t.r), Mul255(fg, t.g), Mul255(fb, t.b), Mul255(fa, t.a));
    }
  } else {
    // Values are linear along the span: when both ends are in range, every pixel is, and the
    // loop can skip the clamps (the backdrop takes this path over the whole screen).
    const int n = x1 - x0 - 1;
    auto inRange = [n](int32_t q, int32_t dq, int32_t limit) {
      const int64_t end = static_cast<int64_t>(q) + static_cast<int64_t>(dq) * n;
      return q >= 0 && end >= 0 && q < limit && end < limit;
    };
    constexpr int32_t kByte = 256 << 16;
    if (inRange(s.q[0], s.step[0], kByte) && inRange(s.q[1], s.step[1], kByte) && inRange(s.q[2], s.step[2], kByte) &&
        inRange(s.q[3], s.step[3], kByte) && inRange(u, step, tex->width << 16)) {
      int32_t r = s.q[0], g = s.q[1], b = s.q[2], a = s.q[3];
      int x = x0;
      if constexpr (Mode == BlendMode::None) {
        // Unscaled (one texel per pixel) and opaque: four pixels at a time.
        if (std::abs(step - (1 << 16)) <= 2) x = ModulateRow(row, x0, x1, texRow + (u >> 16), r, g, b, a, s.step);
        const int done = x - x0;
        u += step * done;
        r += s.step[0] * done;
        g += s.step[1] * done;
        b += s.step[2] * done;
        a += s.step[3] * done;
      }
      for (; x < x1; ++x, u += step) {
        const Color32 t = texRow[u >> 16];
        Put<Mode>(row[x], Mul255(r >> 16, t.r), Mul255(g >> 16, t.g), Mul255(b >> 16, t.b), Mul255(a >> 16, t.a));
        r += s.step[0];
        g += s.step[1];
        b += s.step[2];
        a += s.step[3];
      }
      return;
    }
    for (int x = x0; x < x1; ++x, u += step) {
      const Color32 t = texRow[std::clamp(u >> 16, 0, last)];
      Put<Mode>(row[x], Mul255(Clamp255(s.q[0] >> 16), t.r), Mul255(Clamp255(s.q[1] >> 16), t.g),
                Mul255(Clamp255(s.q[2] >> 16), t.b), Mul255(Clamp255(s.q[3] >> 16), t.a));
      s.q[0] += s.step[0];
      s.q[1] += s.step[1];
      s.q[2] += s.step[2];
      s.q[3] += s.step[3];
    }
  }
}

using SpanFn = void (*)(Color32*, int, int, SpanStart, const SoftwareRasterizer::Image*);

template <bool FlatColor>
SpanFn TexelRowSpanFor(BlendMode mode) {
  switch (mode) {
    case BlendMode::None: return &DrawSpanTexelRow<FlatColor, BlendMode::None>;
    case BlendMode::Add: return &DrawSpanTexelRow<FlatColor, BlendMode::Add>;
    case BlendMode::Blend: break;
  }
  return &DrawSpanTexelRow<FlatColor, BlendMode::Blend>;
}

template <bool Textured, bool Bilinear, bool FlatColor>
SpanFn SpanFor(BlendMode mode) {
  switch (mode) {
    case BlendMode::None: return &DrawSpan<Textured, Bilinear, FlatColor, BlendMode::None>;
    case BlendMode::Add: return &DrawSpan<Textured, Bilinear, FlatColor, BlendMode::Add>;
    case BlendMode::Blend: break;
  }
  return &DrawSpan<Textured, Bilinear, FlatColor, BlendMode::Blend>;
}

SpanFn ChooseSpan(const SoftwareRasterizer::Image* tex, bool flatColor, BlendMode mode) {
  if (!tex) return SpanFor<false, false, false>(mode);
  if (tex->bilinear) return flatColor ? SpanFor<true, true, true>(mode) : SpanFor<true, true, false>(mode);
  return flatColor ? SpanFor<true, false, true>(mode) : SpanFor<true, false, false>(mode);
}

// Callers clamp `v` to the target first, so the conversion cannot overflow.
inline int CeilToInt(float v) {
  const int i = static_cast<int>(v);
  return i + (v > static_cast<float>(i));
}

// row[x0, x1) = c: four pixels a store (a fill of a struct is a byte-sized loop otherwise).
inline void FillRow(Color32* row, int x0, int x1, Color32 c) {
  int x = x0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(Pack(c)));
  for (; x + 4 <= x1; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
  for (; x < x1; ++x) row[x] = c;
}

template <BlendMode Mode>
void FillSpan(Color32* row, int x0, int x1, Color32 c) {
  for (int x = x0; x < x1; ++x) Put<Mode>(row[x], c.r, c.g, c.b, c.a);
}

// An edge from `p` to `q` (p above q) as x at a row centre. Both triangles that share an
// edge sort its ends the same way, so they compute the same x and share no pixel.
struct Edge {
  float x0, y0, slope;
  Edge(const DrawVertex& p, const DrawVertex& q) : x0(p.x), y0(p.y), slope(q.y != p.y ? (q.x - p.x) / (q.y - p.y) : 0.0f) {}
  float At(float yc) const { return x0 + (yc - y0) * slope; }
};

inline bool Above(const DrawVertex* a, const DrawVertex* b) { return a->y < b->y || (a->y == b->y && a->x < b->x); }

}  // namespace

void SoftwareRasterizer::Clear(const Target& target, Color32 color) {
  std::fill(target.pixels, target.pixels + static_cast<size_t>(target.width) * target.height, color);
}

void SoftwareRasterizer::DrawTriangles(const Target& target, const DrawVertex* vertices, int vertexCount,
                                       const int* indices, int indexCount, const Image* texture, BlendMode blend) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  if (texture && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) texture = nullptr;
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    DrawTriangle(target, vertices[i0], vertices[i1], vertices[i2], texture, blend);
  }
}

namespace {
// Walks the rows of a triangle sorted top to bottom, calling span(row, y centre, x0, x1) for
// every non-empty span inside the target.
template <class Span>
void ForEachSpan(const SoftwareRasterizer::Target& t, const DrawVertex& top, const DrawVertex& mid,
                 const DrawVertex& bottom, int yBegin, int yEnd, Span&& span) {
  const float maxX = static_cast<float>(t.width) + 1.0f;
  const Edge longEdge(top, bottom), upperEdge(top, mid), lowerEdge(mid, bottom);
  int y = yBegin;
#if defined(__SSE2__)
  // Small triangles have more rows than pixels, and many rows hold no pixel centre: the row
  // ends are worked out four rows at a time, lane by lane with the float operations of the
  // loop below in the same order (min, max and clamp take their operands so that they answer
  // as std::min, std::max and std::clamp do, NaN included), so the spans are the same.
  auto edge = [](const Edge& e, __m128 yc) {
    return _mm_add_ps(_mm_set1_ps(e.x0), _mm_mul_ps(_mm_sub_ps(yc, _mm_set1_ps(e.y0)), _mm_set1_ps(e.slope)));
  };
  const __m128 half = _mm_set1_ps(0.5f), lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(maxX), midY = _mm_set1_ps(mid.y);
  auto ceilClamped = [&](__m128 v) {
    const __m128 c = _mm_min_ps(hi, _mm_max_ps(lo, _mm_sub_ps(v, half)));
    const __m128i i = _mm_cvttps_epi32(c);
    return _mm_sub_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(c, _mm_cvtepi32_ps(i))));
  };
  for (; y + 4 <= yEnd; y += 4) {
    const __m128 yc = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(y, y + 1, y + 2, y + 3)), half);
    const __m128 xLong = edge(longEdge, yc);
    const __m128 above = _mm_cmplt_ps(yc, midY);
    const __m128 xShort = _mm_or_ps(_mm_and_ps(above, edge(upperEdge, yc)), _mm_andnot_ps(above, edge(lowerEdge, yc)));
    alignas(16) int32_t lefts[4], rights[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lefts), ceilClamped(_mm_min_ps(xShort, xLong)));
    _mm_store_si128(reinterpret_cast<__m128i*>(rights), ceilClamped(_mm_max_ps(xShort, xLong)));
    for (int k = 0; k < 4; ++k) {
      const int x0 = std::max(0, lefts[k]), x1 = std::min(t.width, rights[k]);
      if (x0 < x1) span(t.pixels + static_cast<size_t>(y + k) * t.width, static_cast<float>(y + k) + 0.5f, x0, x1);
    }
  }
#endif
  for (; y < yEnd; ++y) {
    const float yc = y + 0.5f;
    const float xLong = longEdge.At(yc);
    const float xShort = yc < mid.y ? upperEdge.At(yc) : lowerEdge.At(yc);
    const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
    const int x0 = std::max(0, CeilToInt(std::clamp(left - 0.5f, -1.0f, maxX)));
    const int x1 = std::min(t.width, CeilToInt(std::clamp(right - 0.5f, -1.0f, maxX)));
    if (x0 < x1) span(t.pixels + static_cast<size_t>(y) * t.width, yc, x0, x1);
  }
}
}  // namespace

void SoftwareRasterizer::DrawTriangle(const Target& t, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                                      const Image* tex, BlendMode blend) {
  const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(area) > 1e-9f) || !std::isfinite(area)) return;  // also rejects NaN

  const DrawVertex* v[3] = {&a, &b, &c};
  if (Above(v[1], v[0])) std::swap(v[0], v[1]);
  if (Above(v[2], v[1])) std::swap(v[1], v[2]);
  if (Above(v[1], v[0])) std::swap(v[0], v[1]);
  const DrawVertex &top = *v[0], &mid = *v[1], &bottom = *v[2];

  const float maxY = static_cast<float>(t.height) + 1.0f;
  const int yBegin = std::max(0, CeilToInt(std::clamp(top.y - 0.5f, -1.0f, maxY)));
  const int yEnd = std::min(t.height, CeilToInt(std::clamp(bottom.y - 0.5f, -1.0f, maxY)));
  if (yBegin >= yEnd) return;

  const bool flatColor = a.color == b.color && b.color == c.color;
  if (!tex && flatColor) {
    const Color32 fc = a.color;
    if (blend == BlendMode::None || (blend == BlendMode::Blend && fc.a == 255)) {
      const Color32 fill{fc.r, fc.g, fc.b, blend == BlendMode::None ? fc.a : uint8_t(255)};
      ForEachSpan(t, top, mid, bottom, yBegin, yEnd,
                  [fill](Color32* row, float, int x0, int x1) { FillRow(row, x0, x1, fill); });
    } else if (blend == BlendMode::Add) {
      ForEachSpan(t, top, mid, bottom, yBegin, yEnd,
                  [fc](Color32* row, float, int x0, int x1) { FillSpan<BlendMode::Add>(row, x0, x1, fc); });
    } else {
      ForEachSpan(t, top, mid, bottom, yBegin, yEnd,
                  [fc](Color32* row, float, int x0, int x1) { FillSpan<BlendMode::Blend>(row, x0, x1, fc); });
    }
    return;
  }

  // Plane gradients of each attribute: q(x, y) = q(a) + dqdx (x - a.x) + dqdy (y - a.y).
  const float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
  const float inv = 1.0f / area;

  // Soft edges fade only the alpha of one colour: interpolate that alone.
  const bool sameRgb = a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                       a.color.r == c.color.r && a.color.g == c.color.g && a.color.b == c.color.b;
  if (!tex && sameRgb && blend == BlendMode::Blend) {
    const float aa = a.color.a, ab = b.color.a, ac = c.color.a;
    const float dadx = ((ab - aa) * e2y - (ac - aa) * e1y) * inv, dady = ((ac - aa) * e1x - (ab - aa) * e2x) * inv;
    const int32_t step = static_cast<int32_t>(dadx * 65536.0f);
    const int r = a.color.r, g = a.color.g, bl = a.color.b;
    ForEachSpan(t, top, mid, bottom, yBegin, yEnd, [&](Color32* row, float yc, int x0, int x1) {
      int32_t q = static_cast<int32_t>((aa + dadx * (x0 + 0.5f - a.x) + dady * (yc - a.y)) * 65536.0f);
      for (int x = x0; x < x1; ++x, q += step) Put<BlendMode::Blend>(row[x], r, g, bl, Clamp255(q >> 16));
    });
    return;
  }

  const float tw = tex ? static_cast<float>(tex->width) : 0.0f, th = tex ? static_cast<float>(tex->height) : 0.0f;
  const float qa[6] = {float(a.color.r), float(a.color.g), float(a.color.b), float(a.color.a), a.u * tw, a.v * th};
  const float qb[6] = {float(b.color.r), float(b.color.g), float(b.color.b), float(b.color.a), b.u * tw, b.v * th};
  const float qc[6] = {float(c.color.r), float(c.color.g), float(c.color.b), float(c.color.a), c.u * tw, c.v * th};
  float dqdx[6] = {}, dqdy[6] = {};
  const int attributes = tex ? 6 : 4;
  const int first = tex && flatColor ? 4 : 0;  // flat colours need no colour gradients
  for (int k = first; k < attributes; ++k) {
    dqdx[k] = ((qb[k] - qa[k]) * e2y - (qc[k] - qa[k]) * e1y) * inv;
    dqdy[k] = ((qc[k] - qa[k]) * e1x - (qb[k] - qa[k]) * e2x) * inv;
  }
  SpanStart s{};
  for (int k = 0; k < attributes; ++k) s.step[k] = static_cast<int32_t>(dqdx[k] * 65536.0f);
  // Unscaled, unrotated nearest sampling keeps v fixed along a row: the fastest path.
  const bool texelRows = tex && !tex->bilinear && std::fabs(dqdx[5]) < 1e-6f;
  const SpanFn span = !texelRows ? ChooseSpan(tex, flatColor, blend)
                                 : (flatColor ? TexelRowSpanFor<true>(blend) : TexelRowSpanFor<false>(blend));
  ForEachSpan(t, top, mid, bottom, yBegin, yEnd, [&](Color32* row, float yc, int x0, int x1) {
    const float px = x0 + 0.5f - a.x, py = yc - a.y;
    for (int k = 0; k < attributes; ++k) s.q[k] = static_cast<int32_t>((qa[k] + dqdx[k] * px + dqdy[k] * py) * 65536.0f);
    span(row, x0, x1, s, tex);
  });
}

}  // namespace engine
