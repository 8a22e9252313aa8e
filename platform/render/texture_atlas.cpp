/*
 * Paints the procedural textures texel by texel on the CPU. make_texture asks factor for the
 * colour multiplier at each texel's centre and stores half of it as a byte. The patterns come from
 * rectangle tests, waves and value noise, and the noise rests on an integer hash without any
 * stored state, so a kind gives the same texels on every call. Noise cells and brick tints wrap at
 * the layer's edge, because the layers are sampled with repeat.
 */
#include "platform/render/texture_atlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmaro::render {
namespace {

constexpr int N = kTextureSize;

// Unsigned arithmetic wraps, so overflow is well defined here. The low 24 bits, which a float
// holds exactly, are scaled to 0 to 1 with both ends possible.
float hash(int x, int y, int salt) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u +
                    std::uint32_t(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// Value noise repeating every `period` cells, at texel (x, y) of a layer N texels wide.
float noise(int x, int y, int period, int salt) {
  // With N 128 and a period of 32 a cell is 4 texels: x = 5 gives fx 1.25, so cell 1 and u 0.25,
  // which the smoothing below turns into 0.156.
  const float fx = float(x) * period / N, fy = float(y) * period / N;
  const int ix = int(fx), iy = int(fy);
  const float u = fx - ix, v = fy - iy;
  const float su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
  // The modulo makes the cell past the last one the first again, so opposite edges of the layer
  // join without a seam.
  auto at = [&](int cx, int cy) { return hash(cx % period, cy % period, salt); };
  const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * su;
  const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * su;
  return top + (bottom - top) * sv;
}

bool inside(float u, float v, float u0, float v0, float u1, float v1) {
  return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

// The colour factor of a kind at (u, v) in [0, 1), texel (x, y).
vec3 factor(TextureKind kind, float u, float v, int x, int y) {
  switch (kind) {
    case TextureKind::none:
      return vec3(1.0f);
    case TextureKind::road: {
      // Asphalt with edge lines and a dashed centre line along V.
      const float grain = 0.9f + 0.1f * noise(x, y, 32, 1);
      const bool edge = inside(u, v, 0.04f, 0, 0.06f, 1) || inside(u, v, 0.94f, 0, 0.96f, 1);
      const bool dash = inside(u, v, 0.485f, 0, 0.515f, 0.5f);
      return edge || dash ? vec3(1.9f, 1.9f, 1.8f) : vec3(grain);
    }
    case TextureKind::sidewalk: {
      const bool joint = !inside(u, v, 0.03f, 0.03f, 0.97f, 0.97f);
      return vec3(joint ? 0.6f : 0.92f + 0.08f * noise(x, y, 16, 2));
    }
    case TextureKind::bricks: {
      // Running bond: 4 bricks across, 8 courses up, every other course shifted by half.
      const float bv = v * 8, course = std::floor(bv);
      // In a shifted course u = 0.9 gives bu 4.1, brick 4, which the modulo below turns into brick
      // 0: the halves cut by the edge share one tint.
      float bu = u * 4 + 0.5f * std::fmod(course, 2.0f);
      const float fu = bu - std::floor(bu), fv = bv - course;
      if (!inside(fu, fv, 0.04f, 0.08f, 0.96f, 0.92f)) return vec3(1.35f);
      return vec3(0.85f + 0.3f * hash(int(std::floor(bu)) % 4, int(course), 3));
    }
    case TextureKind::windows: {
      // Four by four windows a layer, some lit.
      const float cu = u * 4, cv = v * 4;
      const float fu = cu - std::floor(cu), fv = cv - std::floor(cv);
      if (!inside(fu, fv, 0.2f, 0.25f, 0.8f, 0.8f)) return vec3(1.0f);
      const bool lit = hash(int(cu), int(cv), 4) > 0.7f;
      return lit ? vec3(1.6f, 1.4f, 0.9f) : vec3(0.25f, 0.32f, 0.42f);
    }
    case TextureKind::water:
      return vec3(0.8f + 0.25f * noise(x, y, 4, 5) + 0.15f * noise(x, y, 16, 6));
    case TextureKind::grass:
      return vec3(0.75f + 0.3f * noise(x, y, 8, 7) + 0.2f * noise(x, y, 32, 8));
    case TextureKind::poster: {
      // A picture in a dark frame: colour bands, a disc and a title bar.
      if (!inside(u, v, 0.04f, 0.04f, 0.96f, 0.96f)) return vec3(0.15f);
      if (inside(u, v, 0.1f, 0.76f, 0.6f, 0.9f)) return vec3(1.5f);
      const float du = (u - 0.68f) * 1.6f, dv = v - 0.4f;
      if (du * du + dv * dv < 0.22f * 0.22f) return vec3(1.3f, 1.2f, 0.6f);
      const float tau = 2 * std::numbers::pi_v<float>;
      return 0.7f + 0.3f * vec3(std::cos(tau * u * 1.5f), std::cos(tau * (u * 1.5f + 0.33f)),
                                std::cos(tau * (u * 1.5f + 0.66f)));
    }
    case TextureKind::checker:
      return vec3((u < 0.5f) == (v < 0.5f) ? 0.8f : 1.15f);
    case TextureKind::stripes:
      // The sum u + v makes the stripes diagonal, and they still meet when the layer repeats.
      return vec3(std::fmod(u + v, 1.0f) < 0.5f ? 1.0f : 1.6f);
    case TextureKind::wood: {
      // Six waves across U, with noise shifting their phase so that the grain wanders.
      const float g = std::sin((u + 0.15f * noise(x, y, 8, 9)) * 2 * std::numbers::pi_v<float> * 6);
      return vec3(0.85f + 0.15f * g);
    }
  }
  return vec3(1.0f);
}

}  // namespace

std::vector<std::uint8_t> make_texture(TextureKind kind) {
  std::vector<std::uint8_t> texels(std::size_t(N) * N * 4);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const vec3 f = factor(kind, (x + 0.5f) / N, (y + 0.5f) / N, x, y);
      std::uint8_t* t = &texels[(std::size_t(y) * N + x) * 4];
      // A factor of 1.35 is stored as 172, and 1 as 127; factors above 2 are cut to 255.
      for (int c = 0; c < 3; ++c) t[c] = std::uint8_t(std::clamp(f[c] * 127.5f, 0.0f, 255.0f));
      t[3] = 255;
    }
  return texels;
}

}  // namespace velmaro::render
