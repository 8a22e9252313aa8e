// velmaro-save: looks into and writes the game's save file.
//
//   velmaro-save dump FILE                   the record as one line of JSON on stdout
//   velmaro-save write FILE X Y Z R LEVEL    writes a record; --null in place of LEVEL
//                                            writes one without a level
//
// The library name and the size limit come from <executable dir>/../config/save.json, or
// from --config FILE. A value that starts with a minus and a letter (-inf, -nan) is taken
// for an option unless "--" comes before the values.
// Exit status: 0 done; 1 the file, the record or the config was refused (one line on
// stderr); 2 the command line was wrong.
#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "save_travel/player_data_file.h"
#include "save_travel/save_file_settings.h"
#include "tools/velmaro_save/float_argument.h"
#include "tools/velmaro_save/record_json.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRefused = 1;
constexpr int kBadUsage = 2;

fs::path default_config_path(const char* argv0) {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) executable = fs::absolute(argv0, error);
  return (executable.parent_path() / ".." / "config" / "save.json").lexically_normal();
}

int refuse(const std::string& subject, const std::string& message) {
  std::fprintf(stderr, "velmaro-save: %s: %s\n", subject.c_str(), message.c_str());
  return kRefused;
}

int dump(const fs::path& file, const velmaro::SaveFileSettings& settings) {
  const auto record = velmaro::load_player_data_file(file, settings);
  if (!record) return refuse(file.string(), "no such file");
  const std::string line = velmaro::format_record_json(*record) + "\n";
  if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return refuse("stdout", "cannot write");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Looks into and writes the Velmaro save file."};
  app.require_subcommand(1);
  app.fallthrough();
  fs::path config = default_config_path(argv[0]);
  app.add_option("--config", config, "save file settings (JSON)");

  const CLI::Validator as_float(
      [](std::string& text) {
        return velmaro::parse_float_argument(text) ? std::string() : "not a float: " + text;
      },
      "FLOAT");

  fs::path file;
  CLI::App* dump_command = app.add_subcommand("dump", "print the record as one line of JSON");
  dump_command->add_option("FILE", file, "save file")->required();

  CLI::App* write_command = app.add_subcommand("write", "write a record");
  std::array<std::string, 4> values;
  std::string level;
  bool null_level = false;
  write_command->add_option("FILE", file, "save file")->required();
  constexpr std::array<const char*, 4> kValueNames = {"X", "Y", "Z", "R"};
  for (std::size_t index = 0; index < values.size(); ++index) {
    write_command->add_option(kValueNames[index], values[index], "position and yaw")
        ->required()
        ->check(as_float);
  }
  CLI::Option* level_option = write_command->add_option("LEVEL", level, "level name (UTF-8)");
  CLI::Option* null_option =
      write_command->add_flag("--null", null_level, "write the record without a level");
  level_option->excludes(null_option);

  try {
    app.parse(argc, argv);
    if (write_command->parsed() && level_option->count() == 0 && !null_level) {
      throw CLI::RequiredError("LEVEL or --null");
    }
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kBadUsage;
  }

  velmaro::SaveFileSettings settings;
  try {
    settings = velmaro::load_save_settings(config);
  } catch (const std::exception& error) {
    return refuse("config", error.what());
  }

  try {
    if (dump_command->parsed()) return dump(file, settings);
    velmaro::PlayerData record;
    record.x = *velmaro::parse_float_argument(values[0]);
    record.y = *velmaro::parse_float_argument(values[1]);
    record.z = *velmaro::parse_float_argument(values[2]);
    record.r = *velmaro::parse_float_argument(values[3]);
    if (!null_level) record.l = level;
    velmaro::save_player_data_file(file, record, settings);
    return 0;
  } catch (const std::exception& error) {
    return refuse(file.string(), error.what());
  }
}
