/*
 * Assembles the JSON by hand so that each float keeps its shortest 32-bit form; only the level
 * goes through the JSON library, which quotes and escapes it.
 */
#include "tools/velmaro_save/record_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace velmaro {

std::string format_float_json(float value) {
  if (std::isnan(value)) return "\"nan\"";
  if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
  std::array<char, 32> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  std::string text(buffer.data(), end);
  // to_chars gives "3" for 3, which becomes "3.0"; "1e+20" already has its exponent and stays.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string format_record_json(const PlayerData& record) {
  const std::string level = record.l ? nlohmann::json(*record.l).dump() : "null";
  return "{\"x\":" + format_float_json(record.x) + ",\"y\":" + format_float_json(record.y) +
         ",\"z\":" + format_float_json(record.z) + ",\"r\":" + format_float_json(record.r) +
         ",\"l\":" + level + "}";
}

}  // namespace velmaro
