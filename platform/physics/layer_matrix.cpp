/*
 * Keeps one 32-bit mask per layer, changed in pairs so the relation stays symmetric.
 */
#include "platform/physics/layer_matrix.h"

namespace velmaro::physics {

LayerMatrix::LayerMatrix() {
  masks_.fill(~std::uint32_t{0});
}

void LayerMatrix::ignore(Layer a, Layer b) {
  masks_[a] &= ~(std::uint32_t{1} << b);
  masks_[b] &= ~(std::uint32_t{1} << a);
}

}  // namespace velmaro::physics
