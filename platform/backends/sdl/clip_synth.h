// The game's sound clips, made in code at start so that no asset files are needed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmaro {

// Mono 16-bit samples of the named clip at that rate; an unknown name gives a short click.
std::vector<std::int16_t> synthesize_clip(std::string_view name, int sample_rate);

}  // namespace velmaro
