// The persistent key-value store the game keeps its progress in: 32-bit integers and
// strings, keyed by string. Values live in memory; save() makes them durable.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace velmaro {

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual std::string get_string(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual bool has_key(std::string_view key) const = 0;
  virtual void set_int(std::string_view key, std::int32_t value) = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;

  // Writes what changed since the last save; a save with nothing changed touches no file.
  virtual void save() = 0;

  // Every value held now, for the headless dump.
  virtual std::map<std::string, std::int32_t> all_ints() const = 0;
  virtual std::map<std::string, std::string> all_strings() const = 0;
};

}  // namespace velmaro
