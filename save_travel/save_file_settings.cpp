/*
 * Turns the JSON text of the save configuration into a SaveFileSettings. load_save_settings reads
 * the file under a size cap and hands its text to parse_save_settings, which refuses unknown keys,
 * then checks the three values one by one. The library name is weighed against the size limit
 * last, because that test needs both values. JsonError and FileReadError are rethrown as
 * SaveSettingsError, so callers need not know the helpers underneath.
 */
#include "save_travel/save_file_settings.h"

#include <nlohmann/json.hpp>

#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"
#include "save_travel/player_data_format.h"

namespace velmaro {

namespace {

using nlohmann::json;

// The reference points into object, so object must outlive it.
const json& required(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) throw SaveSettingsError(std::string("missing key \"") + key + "\"");
  return *found;
}

std::string required_string(const json& object, const char* key) {
  const json& value = required(object, key);
  if (!value.is_string()) throw SaveSettingsError(std::string("\"") + key + "\" must be a string");
  return value.get<std::string>();
}

// The separator set is given with its length, 3, because a plain literal would end at the NUL and
// let names containing one through. The length limit works out at 247 bytes: a name that long
// passes, one of 248 does not.
bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name.size() <= kMaxSaveFileNameBytes && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

SaveFileSettings parse_save_settings(std::string_view json_text) {
  json root;
  try {
    root = parse_json(json_text, "");
  } catch (const JsonError& error) {
    throw SaveSettingsError(error.what());
  }
  if (!root.is_object()) throw SaveSettingsError("expected a JSON object");
  // Runs before the required keys are looked up, so a misspelt "file_nam" is reported as unknown
  // rather than as a missing "file_name".
  for (const auto& [key, value] : root.items()) {
    if (key != "library_name" && key != "file_name" && key != "max_file_bytes") {
      throw SaveSettingsError("unknown key " + quoted_excerpt(key));
    }
  }

  SaveFileSettings settings;
  settings.library_name = required_string(root, "library_name");
  if (settings.library_name.empty()) throw SaveSettingsError("\"library_name\" must not be empty");

  settings.file_name = required_string(root, "file_name");
  if (!is_plain_file_name(settings.file_name)) {
    throw SaveSettingsError("\"file_name\" must be a plain file name of at most " +
                            std::to_string(kMaxSaveFileNameBytes) +
                            " bytes, without separators, not " +
                            quoted_excerpt_and_length(settings.file_name));
  }

  const json& limit = required(root, "max_file_bytes");
  const auto bytes = json_integer<std::size_t>(limit, kMinSaveFileLimit, kMaxSaveFileLimit);
  if (!bytes) {
    throw SaveSettingsError("\"max_file_bytes\" must be an integer from " +
                            std::to_string(kMinSaveFileLimit) + " to " +
                            std::to_string(kMaxSaveFileLimit));
  }
  settings.max_file_bytes = *bytes;

  // Every save file carries the library name: one that leaves no room for the record could
  // never be written.
  const std::size_t smallest_record = write_player_data(PlayerData{}, settings.library_name).size();
  // A default PlayerData has no level, which takes a single ObjectNull byte, so this is the
  // smallest record there is. One with a level name is larger and can still exceed the limit;
  // save_player_data_file tests for that on each save.
  if (smallest_record > settings.max_file_bytes) {
    throw SaveSettingsError("\"library_name\" " + quoted_excerpt_and_length(settings.library_name) +
                            " makes a save file of at least " + std::to_string(smallest_record) +
                            " bytes, above \"max_file_bytes\" " +
                            std::to_string(settings.max_file_bytes));
  }
  return settings;
}

SaveFileSettings load_save_settings(const std::filesystem::path& config_file) {
  std::string text;
  try {
    text = read_bounded_file(config_file, kMaxConfigFileBytes, config_file.string());
  } catch (const FileReadError& error) {
    throw SaveSettingsError(error.what());
  }
  // parse_save_settings sees only text, so the file's name is put in front of its errors here. The
  // read above has its own try block, which keeps that prefix off read errors.
  try {
    return parse_save_settings(text);
  } catch (const SaveSettingsError& error) {
    throw SaveSettingsError(config_file.string() + ": " + error.what());
  }
}

}  // namespace velmaro
