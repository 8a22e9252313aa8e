// Settings read from the config/ folder on first use and kept.
#pragma once

#include <filesystem>
#include <map>

#include "platform/services/settings.h"

namespace velmaro {

class ConfigSettings final : public Settings {
 public:
  explicit ConfigSettings(std::filesystem::path root) : root_(std::move(root)) {}
  const nlohmann::json& file(std::string_view name) const override;

 private:
  std::filesystem::path root_;
  mutable std::map<std::string, nlohmann::json, std::less<>> files_;
};

}  // namespace velmaro
