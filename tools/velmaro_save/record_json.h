// The save record as one line of JSON, for reading by people and scripts.
#pragma once

#include <string>

#include "save_travel/player_data.h"

namespace velmaro {

// The shortest decimal that reads back to the same 32-bit float, always with a fraction
// or an exponent so that it reads as a float: 3.0, -0.0, 0.1, 1e-45, 1e+20. NaN and the
// infinities, which JSON numbers cannot hold, are the strings "nan", "inf" and "-inf".
std::string format_float_json(float value);

// {"x":…,"y":…,"z":…,"r":…,"l":…} with l a JSON string or null.
std::string format_record_json(const PlayerData& record);

}  // namespace velmaro
