// Feeds arbitrary text to the readers of the files in config/: the first byte chooses the
// file, the rest is its content, and the other files of the folder are the project's own.
// A refused file must be its reader's one error naming the file; anything else escaping a
// reader is a fault.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/game_config.h"
#include "platform/audio/audio_config.h"
#include "platform/packages/material_catalog.h"
#include "platform/physics/physics_config.h"
#include "platform/physics/physics_types.h"
#include "platform/simulated_ads/ads_config.h"
#include "save_travel/save_file_settings.h"
#include "sound/cue_tuning.h"

namespace {

namespace fs = std::filesystem;

// The last enumerator is no file: it is the divisor that maps the first input byte to a reader,
// and it marks an empty backup in ConfigFolder. Reordering the others changes which file a stored
// input is fed to.
enum class Reader : std::uint8_t { game, device, physics, ads, save, materials, audio, count };

constexpr const char* file_name(Reader reader) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a reader is added.
  switch (reader) {
    case Reader::game:
      return "game.json";
    case Reader::device:
      return "device.json";
    case Reader::physics:
      return "physics.json";
    case Reader::ads:
      return "ads.json";
    case Reader::save:
      return "save.json";
    case Reader::materials:
      return "materials.json";
    case Reader::audio:
      return "audio.json";
    case Reader::count:
      break;
  }
  return "";
}

// A private copy of the project's config folder, removed when the process ends.
class ConfigFolder {
 public:
  ConfigFolder()
      : root_(fs::temp_directory_path() / ("velmaro-config-fuzz-" + std::to_string(getpid()))) {
    // The process id in the name keeps parallel fuzzing processes out of each other's files; what
    // an earlier process with that id left is cleared.
    fs::remove_all(root_);
    fs::create_directories(root_ / "config");
    fs::copy(fs::path(VELMARO_SOURCE_DIR) / "config", root_ / "config",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  ~ConfigFolder() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the process.
    fs::remove_all(root_, ignored);
  }

  const fs::path& root() const { return root_; }
  fs::path file(Reader reader) const { return root_ / "config" / file_name(reader); }

  // Puts `content` in the reader's file until the next call restores it.
  void write(Reader reader, std::string_view content) {
    // This must come first. If the same reader were chosen twice, the previous input would
    // otherwise be saved as the project's own text; if another were chosen, the earlier file would
    // stay altered.
    restore();
    const fs::path path = file(reader);
    std::ifstream in(path, std::ios::binary);
    // The old text is read completely before the next statement truncates the file.
    saved_ = {reader, std::string(std::istreambuf_iterator<char>(in), {})};
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  }

 private:
  void restore() {
    // Nothing has been saved before the first write, so there is nothing to put back.
    if (saved_.first == Reader::count) return;
    std::ofstream(file(saved_.first), std::ios::binary | std::ios::trunc) << saved_.second;
    saved_.first = Reader::count;
  }

  fs::path root_;
  std::pair<Reader, std::string> saved_{Reader::count, {}};
};

void expect_named(std::string_view message, Reader reader) {
  // The name may stand anywhere in the message. Aborting is what makes the fuzzer record the input
  // as a failure.
  if (message.find(file_name(reader)) == std::string_view::npos) std::abort();
}

void read(const ConfigFolder& folder, Reader reader) {
  switch (reader) {
    // Both files are read by one call on the whole folder. The other file is intact, so an error
    // must name the one that was overwritten.
    case Reader::game:
    case Reader::device:
      try {
        velmaro::read_game_config(folder.root());
      } catch (const velmaro::ConfigError& error) {
        expect_named(error.what(), reader);
      }
      return;
    case Reader::physics:
      try {
        velmaro::physics::load_physics_config(folder.file(reader));
      } catch (const velmaro::physics::PhysicsError& error) {
        expect_named(error.what(), reader);
      }
      return;
    case Reader::ads:
      try {
        velmaro::simulated_ads::load_ads_config(folder.file(reader));
      } catch (const velmaro::simulated_ads::AdsConfigError& error) {
        expect_named(error.what(), reader);
      }
      return;
    case Reader::save:
      try {
        velmaro::load_save_settings(folder.file(reader));
      } catch (const velmaro::SaveSettingsError& error) {
        expect_named(error.what(), reader);
      }
      return;
    case Reader::materials:
      try {
        // Reading the text and building the catalogue are separate steps, and either of the two
        // error types below is a proper refusal.
        velmaro::MaterialCatalog::read(velmaro::read_config_file(folder.root(), "materials.json"));
      } catch (const velmaro::ConfigError& error) {
        expect_named(error.what(), reader);
      } catch (const velmaro::MaterialConfigError& error) {
        expect_named(error.what(), reader);
      }
      return;
    case Reader::audio:
      try {
        const auto config = velmaro::audio::load_audio_config(folder.file(reader), "audio.json");
        // The cues have a reader of their own, which runs only once the file as a whole has been
        // accepted.
        velmaro::read_cue_tuning(config.cues, "audio.json");
      } catch (const velmaro::audio::AudioConfigError& error) {
        expect_named(error.what(), reader);
      }
      return;
    case Reader::count:
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The folder is made at the first input and reused for the later ones. Its destructor runs at a
  // normal exit but not after an abort, which leaves the copy in the temp directory.
  static ConfigFolder folder;
  if (size == 0) return 0;
  // With seven readers, a first byte of 9 gives 9 % 7 = 2, the physics file.
  const auto reader = static_cast<Reader>(data[0] % static_cast<std::uint8_t>(Reader::count));
  // A single-byte input leaves no content, so an empty file is tried too.
  folder.write(reader, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  read(folder, reader);
  return 0;
}
