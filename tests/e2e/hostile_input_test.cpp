// What a packager or a careless player may hand the game: a file of config/ or scenes/ changed
// one way, or a script line. Each is one error that names the file, the key and the value (a
// long value cut to an excerpt with its length), where the game used to take it silently or
// report it in words that named neither.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

#include "app/headless_game.h"
#include "app/window_game.h"
#include "game/game_config.h"
#include "platform/engine/log.h"
#include "tests/e2e/playthrough.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A copy of the project's config/ and scenes/ to change.
class ProjectCopy {
 public:
  ProjectCopy() {
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const char* folder : {"config", "scenes"})
      fs::copy(fs::path(VELMARO_SOURCE_DIR) / folder, root_ / folder, fs::copy_options::recursive);
  }
  ~ProjectCopy() { fs::remove_all(root_); }
  ProjectCopy(const ProjectCopy&) = delete;
  ProjectCopy& operator=(const ProjectCopy&) = delete;

  const fs::path& root() const { return root_; }

 private:
  fs::path root_ = fs::current_path() / "hostile_scratch" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

// How a file of the copy is changed.
using Mutation = std::function<void(const fs::path& file)>;

json read_json(const fs::path& file) {
  return json::parse(std::ifstream(file));
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
}

// "ROOT" in a string value stands for the copy's folder.
Mutation set(const std::string& pointer, json value) {
  return [pointer, value](const fs::path& file) {
    json document = read_json(file);
    json& at = document[json::json_pointer(pointer)];
    at = value;
    if (at.is_string() && at.get<std::string>().rfind("ROOT", 0) == 0)
      at = file.parent_path().parent_path().string() + at.get<std::string>().substr(4);
    write_text(file, document.dump());
  };
}

// A field of the first component of `type` on the object of that id.
Mutation set_field(const std::string& object, const std::string& type, const std::string& pointer,
                   json value) {
  return [=](const fs::path& file) {
    json scene = read_json(file);
    for (json& o : scene["objects"])
      if (o["id"] == object)
        for (json& c : o["components"])
          if (c["type"] == type) {
            c["fields"][json::json_pointer(pointer)] = value;
            return write_text(file, scene.dump());
          }
    FAIL() << "no " << type << " on " << object;
  };
}

Mutation set_key(const std::string& object, const std::string& key, json value) {
  return [=](const fs::path& file) {
    json scene = read_json(file);
    for (json& o : scene["objects"])
      if (o["id"] == object) {
        o[key] = value;
        return write_text(file, scene.dump());
      }
    FAIL() << "no object " << object;
  };
}

Mutation append(const std::string& text) {
  return [text](const fs::path& file) {
    std::ofstream(file, std::ios::app | std::ios::binary) << text;
  };
}

Mutation replace_by_link_to(const std::string& target) {
  return [target](const fs::path& file) {
    fs::remove(file);
    fs::create_symlink(target, file);
  };
}

const Mutation kLinkLoop = [](const fs::path& file) {
  fs::remove(file);
  fs::create_symlink(file.filename().string() + ".other", file);
  fs::create_symlink(file.filename(), file.string() + ".other");
};

// A reader that waited for a writer here hung the window.
const Mutation kPipe = [](const fs::path& file) {
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
};

const Mutation kDirectory = [](const fs::path& file) {
  fs::remove(file);
  fs::create_directory(file);
};

// How the game meets the change: started in a scene, or played from the menu with a script,
// headless or in a window.
struct GameRun {
  std::string scene;   // the first scene; the configured one when empty
  std::string script;  // run once the game has started
  bool window = false;
};

const GameRun kStart{};
const GameRun kWindowStart{"", "", true};
const GameRun kCityStart{"City"};
GameRun script(const std::string& lines) {
  return {"", lines};
}
const GameRun kIntoTheCityRun{"", kIntoTheCity};

// Every distinct error the game reported: what stopped it from starting, what the script was
// refused for, and what it logged at error level.
std::vector<std::string> errors_of(const fs::path& root, const GameRun& run) {
  GameOptions options;
  options.root = root;
  options.data_dir = root / "data";
  options.culture = "en_US";
  options.memory_mb = 4096;
  options.processors = 8;
  if (!run.scene.empty()) options.first_scene = run.scene;
  std::vector<std::string> errors;
  LogCapture log;
  try {
    // Held by their own types: Game's destructor is not virtual.
    std::unique_ptr<WindowGame> window;
    std::unique_ptr<HeadlessGame> headless;
    Game* game = nullptr;
    if (run.window) {
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      window =
          std::make_unique<WindowGame>(options, WindowBackendOptions{{640, 360, false}, false});
      game = window.get();
    } else {
      headless = std::make_unique<HeadlessGame>(options);
      game = headless.get();
    }
    if (game->start() && !run.script.empty()) {
      const fs::path file = root / "hostile.script";
      write_text(file, run.script);
      std::ostringstream out;
      auto* previous = std::cout.rdbuf(out.rdbuf());
      ::testing::internal::CaptureStderr();
      const int status = game->run_script(file);
      const std::string said = ::testing::internal::GetCapturedStderr();
      std::cout.rdbuf(previous);
      if (status != 0) errors.push_back(said.substr(0, said.find('\n')));
    }
  } catch (const std::exception& error) {
    errors.push_back(error.what());
  }
  for (const std::string& message : log.messages("error"))
    if (std::find(errors.begin(), errors.end(), message) == errors.end()) errors.push_back(message);
  return errors;
}

struct Case {
  std::string file;  // in the copy; empty for a case of the script alone
  Mutation mutation;
  GameRun run;
  std::string message;  // what the one error says (the copy's folder stands for "ROOT")
};

std::string in_root(std::string message, const fs::path& root) {
  for (std::size_t at; (at = message.find("ROOT")) != std::string::npos;)
    message.replace(at, 4, root.string());
  return message;
}

const std::string kLong(600'000, 'x');
const std::string kLongShown = "\"" + std::string(40, 'x') + "...\" (600000 bytes)";

TEST(HostileInput, EachChangeIsOneErrorNamingTheFileTheKeyAndTheValue) {
  const Case cases[] = {
      // Taken silently before.
      {"config/vehicles.json", set("/kinds/sedan/wheels/roll_influence", 1.5), kIntoTheCityRun,
       "config/vehicles.json: kinds/sedan/wheels/roll_influence must be a number from 0 to 1"},
      {"config/vehicles.json", set("/kinds/sedan/wheels/roll_influence", 18446744073709551615u),
       kIntoTheCityRun,
       "config/vehicles.json: kinds/sedan/wheels/roll_influence must be a number from 0 to 1"},
      {"scenes/City.json",
       set_field("horse", "Animator", "/transitions/1/conditions/0/value", 1e308), kCityStart,
       "scenes/City.json: object \"horse\", component Animator: transition #1: condition #0: "
       "\"value\" 1e+308 is beyond a float's range"},
      {"config/materials.json", set("/material", 1), kWindowStart,
       "config/materials.json: /material: unknown key"},
      {"config/game.json", append(std::string("\0anything", 9)), kStart,
       "config/game.json: a NUL byte at byte "},
      {"config/window.json", kPipe, kWindowStart, "ROOT/config/window.json: is a pipe, not a file"},
      {"config/ad_overlay.json", kPipe, kStart,
       "ROOT/config/ad_overlay.json: is a pipe, not a file"},
      {"config/window.json", kLinkLoop, kWindowStart,
       "ROOT/config/window.json: cannot be read (Too many levels of symbolic links)"},
      {"config/window.json", replace_by_link_to("nowhere.json"), kWindowStart,
       "ROOT/config/window.json: cannot be read (No such file or directory)"},
      {"config/ad_overlay.json", kLinkLoop, kStart,
       "ROOT/config/ad_overlay.json: cannot be read (Too many levels of symbolic links)"},
      {"config/ad_overlay.json", replace_by_link_to("nowhere.json"), kStart,
       "ROOT/config/ad_overlay.json: cannot be read (No such file or directory)"},
      {"config/tools.json", kLinkLoop, kWindowStart,
       "ROOT/config/tools.json: cannot be read (Too many levels of symbolic links)"},
      {"config/tools.json", replace_by_link_to("nowhere.json"), kWindowStart,
       "ROOT/config/tools.json: cannot be read (No such file or directory)"},
      {"", nullptr, script("frames 1\nkey nosuchkey\n"),
       "ROOT/hostile.script:2: \"nosuchkey\" names no key: a key is one character as it types "
       "(\"w\", \"1\") or a name such as escape, space, shift, enter, up or f1"},
      {"", nullptr, script("key \"\"\n"), "ROOT/hostile.script:1: \"\" names no key"},
      {"", nullptr, script("hold W\n"), "ROOT/hostile.script:1: \"W\" names no key"},
      {"", nullptr, script("release \"left shift\"\n"),
       "ROOT/hostile.script:1: \"left shift\" names no key"},
      {"scenes/City.json", set_field("throttle_control", "UiHoldKey", "/key", "W"), kCityStart,
       "scenes/City.json: object \"throttle_control\", component UiHoldKey: \"key\" \"W\" names no "
       "key"},
      {"config/controls.json", set("/keys/jump/0", "spacebar"), kStart,
       "config/controls.json: keys.jump: \"spacebar\" names no key"},
      // Refused before, in words that named neither the file nor the key.
      {"config/game.json", set("/first_scene", ""), kStart,
       "config/game.json: \"first_scene\" must name a scene (letters, digits, _, - and spaces, in "
       "parts between /), not \"\""},
      {"config/save.json", set("/file_name", kLong), kStart,
       "config/save.json: \"file_name\" must be a plain file name of at most 247 bytes, without "
       "separators, not " +
           kLongShown},
      {"config/save.json", set("/library_name", kLong), kStart,
       "config/save.json: \"library_name\" " + kLongShown +
           " makes a save file of at least 600086 bytes, above \"max_file_bytes\" 65536"},
      {"config/window.json", kDirectory, kWindowStart,
       "ROOT/config/window.json: is a directory, not a file"},
      {"config/window.json", set("/font", "/" + kLong), kWindowStart,
       "ROOT/config/window.json: \"font\" \"/" + std::string(39, 'x') +
           "...\" (600001 bytes) is longer than a path may be (4096 bytes)"},
      {"config/window.json", set("/font", "/" + std::string(300, 'x')), kWindowStart,
       "ROOT/config/window.json: \"font\" \"/" + std::string(39, 'x') +
           "...\" (301 bytes): cannot be read (File name too long)"},
      {"config/window.json", set("/font", "/proc/version"), kWindowStart,
       "ROOT/config/window.json: \"font\" \"/proc/version\" is not a TrueType or OpenType font"},
      {"scenes/City.json", set_field("horse", "IKStrides", "/StrideHandle_R", nullptr),
       kIntoTheCityRun,
       "object \"Horse\", component IKStrides, hook start: unset object in field "
       "\"StrideHandle_R\" (scenes/City.json)"},
      {"scenes/City.json", set_field("main_camera", "FollowCamera", "/target", nullptr),
       kIntoTheCityRun,
       "object \"MainCamera\", component FollowCamera, hook frame: unset object in field "
       "\"target\" (scenes/City.json)"},
      {"scenes/City.json", set_key("street", "scale", {1e38, 1e38, 1e38}), kCityStart,
       "scenes/City.json: object \"street\", field \"scale\": a scale of 1e+38 stretches too far: "
       "the colliders of \"street\" would reach "},
  };
  {
    // Unchanged, the same runs report nothing.
    ProjectCopy copy;
    for (const GameRun& run : {kWindowStart, kCityStart, kIntoTheCityRun})
      EXPECT_THAT(errors_of(copy.root(), run), ::testing::IsEmpty()) << run.scene << run.script;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.message.substr(0, 100));
    ProjectCopy copy;
    if (c.mutation) c.mutation(copy.root() / c.file);
    const std::vector<std::string> errors = errors_of(copy.root(), c.run);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(in_root(c.message, copy.root())));
  }
}

}  // namespace
}  // namespace velmaro::testing
