// Which pairs of layers interact, for triggers and collisions alike. Symmetric; every pair
// interacts until it is ignored.
#pragma once

#include <array>
#include <cstdint>

#include "platform/physics/physics_types.h"

namespace velmaro::physics {

class LayerMatrix {
 public:
  LayerMatrix();

  // Both layers must be within 0..31 (checked by the caller: the config loader and the world).
  void ignore(Layer a, Layer b);
  bool interacts(Layer a, Layer b) const { return (masks_[a] >> b) & 1u; }

  // Bit b is set when `layer` interacts with layer b.
  std::uint32_t mask(Layer layer) const { return masks_[layer]; }

  friend bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

 private:
  std::array<std::uint32_t, kLayerCount> masks_;
};

inline bool is_valid_layer(Layer layer) {
  return layer >= 0 && layer < kLayerCount;
}

}  // namespace velmaro::physics
