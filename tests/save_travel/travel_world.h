// A world with the save and travel types, the project's save settings and a fresh data
// directory, loading scenes from tests/save_travel/scenes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/backends/shared/recorded_services.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/packages/package_types.h"
#include "platform/services/settings.h"
#include "save_travel/save_slot_file.h"
#include "save_travel/save_system.h"
#include "save_travel/save_travel_types.h"

namespace velmaro::testing {

// Settings entries held in memory; an entry that is not there is an error, as a missing
// config file would be.
class MemorySettings final : public Settings {
 public:
  // The transparent std::less<> lets find take a string_view without making a string of it.
  std::map<std::string, nlohmann::json, std::less<>> entries;
  const nlohmann::json& file(std::string_view name) const override {
    const auto found = entries.find(name);
    if (found == entries.end())
      throw std::runtime_error("no settings \"" + std::string(name) + "\"");
    return found->second;
  }
};

inline TypeRegistry& travel_types() {
  // Built on the first call and shared by each TravelWorld in the process, so a type added to it
  // by one test stays for the next.
  static TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    register_package_types(r);
    register_save_travel_types(r);
    return r;
  }();
  return registry;
}

struct TravelWorld {
  std::filesystem::path data_dir;
  MemorySettings settings;
  RecordedOs os;
  Services services;
  // Declared last, so it is built after the services and destroyed before them, and before the
  // settings and the OS they point to.
  World world{travel_types(), services};

  TravelWorld() {
    // This is null outside a running test, so a TravelWorld has to be made inside one.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    data_dir = std::filesystem::current_path() / "save_travel_scratch" /
               (std::string(test->test_suite_name()) + "." + test->name());
    // Clears what an interrupted run left behind. A second TravelWorld in the same test gets the
    // same directory and wipes the first one's files.
    std::filesystem::remove_all(data_dir);
    std::filesystem::create_directories(data_dir);
    std::ifstream config(std::filesystem::path(VELMARO_SOURCE_DIR) / "config/save.json");
    // A missing config file reaches the parser as empty input, and the parse error it throws stops
    // the world from being built.
    settings.entries["save"] = nlohmann::json::parse(config);
    std::ifstream controls(std::filesystem::path(VELMARO_SOURCE_DIR) / "config/controls.json");
    settings.entries["controls"] = nlohmann::json::parse(controls);  // the camera's look limits
    os.set_data_directory(data_dir);
    services.settings_service = &settings;
    services.os_service = &os;
    world.scenes().set_root(std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/save_travel/scenes");
  }
  ~TravelWorld() {
    // The error_code overload reports a failed removal instead of throwing, as an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(data_dir, ignored);
  }

  std::filesystem::path save_file() const { return find_save_slot_file(settings, data_dir).path; }

  SaveSystem& add_slot(const std::string& name = "Slot") {
    return world.add<SaveSystem>(world.create_object(name));
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.run_frame(1.0f / 60.0f);
  }
};

}  // namespace velmaro::testing
