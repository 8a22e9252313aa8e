// The game in a web page: the window backend on the page's canvas, one frame for each of
// the browser's animation frames. The page (pre.js) has by then mounted the data folder from
// IndexedDB and fetched a script named by ?script=URL. Whatever changes in the data folder
// (a store commit, a save) is written through to IndexedDB at the end of the frame that made
// it, and at once when the page is hidden, which is the game going to the background.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/window_game.h"
#include "platform/engine/log.h"
#include "platform/harness/script.h"
#include "platform/harness/world_dump.h"
#include "platform/store/store.h"

// From library.js: brings in the runtime functions SDL's JavaScript calls.
extern "C" void velmaro_web_runtime();

namespace {

// clang-format off
// A parameter of the page's address ("" when absent).
EM_JS(char*, page_parameter, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  const size = lengthBytesUTF8(value) + 1;
  const out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

EM_JS(char*, browser_language, (), {
  const value = navigator.language || "";
  const size = lengthBytesUTF8(value) + 1;
  const out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

EM_JS(void, persist_data, (), { Module.velmaroPersist(); });
EM_JS(void, report_status, (const char* text), { Module.velmaroStatus(UTF8ToString(text)); });
// The status once the data is in IndexedDB.
EM_JS(void, report_status_when_persisted, (const char* text), {
  const status = UTF8ToString(text);
  Module.velmaroWhenPersisted(() => Module.velmaroStatus(status));
});
// clang-format on

std::string parameter(const char* name) {
  char* value = page_parameter(name);
  std::string text = value;
  std::free(value);
  return text;
}

std::optional<int> positive_parameter(const char* name) {
  const std::string text = parameter(name);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < 1 || value > 1 << 20) {
    std::cerr << "velmaro: ?" << name << "= must be a positive whole number, not \"" << text
              << "\"; it is ignored" << std::endl;
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// What the data folder's files were when last written through, to notice a change cheaply.
class DataWatch {
 public:
  explicit DataWatch(std::filesystem::path folder) : folder_(std::move(folder)) { changed(); }

  bool changed() {
    std::map<std::string, std::pair<long long, long long>> now;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, error)) {
      struct stat info {};
      if (::stat(entry.path().c_str(), &info) == 0)
        now[entry.path().string()] = {
            static_cast<long long>(info.st_mtime) * 1000000000LL + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_size)};
    }
    if (now == last_) return false;
    last_ = std::move(now);
    return true;
  }

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::pair<long long, long long>> last_;
};

struct Page {
  std::unique_ptr<velmaro::WindowGame> game;
  std::unique_ptr<DataWatch> data;
  double due = 0.0;
  double last = 0.0;
};

Page page;

void write_through() {
  if (page.data->changed()) persist_data();
}

// The browser's animation frame: the world advances in steps of exactly one frame of game
// time, as many as the clock asks for since the last one (at most a few).
void animation_frame() {
  constexpr int kMostStepsPerFrame = 4;
  velmaro::WindowGame& game = *page.game;
  const double step = game.frame_seconds();
  const double now = emscripten_get_now() / 1000.0;
  page.due += now - page.last;
  page.last = now;
  int steps = static_cast<int>(page.due / step);
  if (steps == 0) return;
  page.due -= steps * step;
  if (steps > kMostStepsPerFrame) {
    steps = kMostStepsPerFrame;
    page.due = 0;
  }
  try {
    for (int i = 0; i < steps; ++i) game.run_frame(/*present=*/i == steps - 1);
  } catch (const std::exception& error) {
    std::cerr << "velmaro: " << error.what() << std::endl;
    report_status(error.what());
    emscripten_cancel_main_loop();
  }
  write_through();
}

// A hidden page gets no animation frames: the game goes to the background in a frame run at
// once, which pauses it and saves the store, and the data goes to IndexedDB before the page
// may be closed.
EM_BOOL visibility_changed(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  SDL_Event app{};
  app.type = event->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&app);
  if (event->hidden) {
    page.game->run_frame(/*present=*/false);
    write_through();
  } else {
    page.last = emscripten_get_now() / 1000.0;
    page.due = 0.0;
  }
  return EM_FALSE;
}

}  // namespace

// The world's dump as one line of JSON, as the script command `dump` prints it, for the page's
// checks to read between frames.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmaro_dump() {
  static std::string text;
  text = page.game ? velmaro::dump_line(page.game->dump()) : "null";
  return text.c_str();
}

// Runs lines of the script language between frames, as a script would, for the page's checks
// to set a scene up; returns the status `--script` would (0, or 2 for an error in the lines).
// What they change in the data folder is written through at the end of the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE int velmaro_run(const char* lines) {
  if (!page.game) return 2;
  try {
    page.game->script().run(velmaro::parse_script(lines, "page"), "page", [] { return false; });
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << std::endl;
    return 2;
  }
}

int main() {
  velmaro_web_runtime();
  velmaro::log_to_console();
  velmaro::GameOptions options;
  options.root = "/game";
  options.data_dir = "/data";
  options.culture = parameter("culture");
  if (options.culture.empty()) {
    char* language = browser_language();
    options.culture = language;
    std::free(language);
  }
  options.memory_mb = positive_parameter("memory");
  options.processors = positive_parameter("cpus");
  if (const std::string scene = parameter("scene"); !scene.empty()) options.first_scene = scene;
  const bool scripted = !parameter("script").empty();

  velmaro::WindowBackendOptions window;
  window.window = {1280, 720, /*vsync=*/true};
  window.open_links = true;
  try {
    page.game = std::make_unique<velmaro::WindowGame>(options, window);
    page.data = std::make_unique<DataWatch>(options.data_dir);
    if (!page.game->start()) {
      report_status("the first scene cannot be loaded");
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "velmaro: " << error.what() << std::endl;
    report_status(error.what());
    return 1;
  }
  if (scripted) {
    // As --script: the whole script at once, its dumps on the console.
    const int status = page.game->run_script("/script.txt");
    write_through();
    std::cout << "velmaro: script finished with status " << status << std::endl;
    report_status_when_persisted(status == 0 ? "script finished" : "script failed");
    return status;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility_changed);
  page.last = emscripten_get_now() / 1000.0;
  page.due = page.game->frame_seconds();  // the first frame is drawn at once
  report_status("playing");
  emscripten_set_main_loop(animation_frame, 0, EM_FALSE);
  return 0;
}
