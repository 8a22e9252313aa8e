/*
 * Stands between the window backend and three tools: the inspector, the profiler and the recorder.
 * The recorder exists only when a record file was asked for, and the other two come into being in
 * attach(), so the calls that forward to them test the pointer first. An event goes through
 * take_event() into ImGui's IO, whose answer, together with the rectangles kept from the last
 * draw(), decides whether the game gets it. The inspector's edits come back through callbacks that
 * end in the recorder.
 */
#include "platform/backends/sdl/dev_tools.h"

#include <imgui.h>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/backends/sdl/profiler.h"
#include "platform/backends/sdl/recorder.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/backends/shared/desktop_services.h"
#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro {
namespace {

// The fallback serves only an absent key; a value of the wrong kind or outside the bounds throws
// instead of passing as the default. Both bounds are allowed: from 8 to 128, the value 8 is
// accepted and 7.5 throws.
double number_in(const nlohmann::json& config, const std::filesystem::path& file, const char* key,
                 double fallback, double least, double most, bool whole) {
  if (!config.contains(key)) return fallback;
  const auto& value = config[key];
  // Both kinds end as a double so that one range check serves them. Whole numbers stay exact in a
  // double up to 2^53, far above the largest bound used here, 100000.
  const std::optional<double> number =
      whole ? (json_integer<std::int64_t>(value) ? std::optional<double>(value.get<double>())
                                                 : std::nullopt)
            : (json_float(value) ? std::optional<double>(*json_float(value)) : std::nullopt);
  if (!number || *number < least || *number > most)
    throw std::runtime_error(file.string() + ": \"" + key + "\" must be " +
                             (whole ? "a whole number" : "a number") + " from " +
                             nlohmann::json(least).dump() + " to " + nlohmann::json(most).dump());
  return *number;
}

// The keys ImGui's text fields and navigation need, by the scancodes SDL reports.
void map_imgui_keys(ImGuiIO& io) {
  const std::pair<ImGuiKey, SDL_Scancode> keys[] = {
      {ImGuiKey_Tab, SDL_SCANCODE_TAB},
      {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
      {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
      {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
      {ImGuiKey_Home, SDL_SCANCODE_HOME},
      {ImGuiKey_End, SDL_SCANCODE_END},
      {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
      {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
      {ImGuiKey_Space, SDL_SCANCODE_SPACE},
      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
      {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
      {ImGuiKey_A, SDL_SCANCODE_A},
      {ImGuiKey_C, SDL_SCANCODE_C},
      {ImGuiKey_V, SDL_SCANCODE_V},
      {ImGuiKey_X, SDL_SCANCODE_X},
      {ImGuiKey_Y, SDL_SCANCODE_Y},
      {ImGuiKey_Z, SDL_SCANCODE_Z},
  };
  // KeyMap holds the index into KeysDown for each ImGui key, so these must be the same scancodes
  // that feed_imgui() indexes with. An SDL keycode would point at another slot: Backspace is
  // scancode 42 but keycode 8.
  for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
}

}  // namespace

DevToolsConfig load_dev_tools_config(const std::filesystem::path& file) {
  DevToolsConfig config;
  const auto read = read_optional_json_file(file, kMaxConfigFileBytes);
  if (!read) return config;
  const nlohmann::json& json = *read;
  if (!json.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
  // Refusing unknown keys keeps a misspelt name from quietly leaving its default in force. A new
  // setting has to be added to this test as well as read below.
  for (const auto& [key, value] : json.items())
    if (key != "inspector_font_pixels" && key != "log_lines" && key != "profiler_frames")
      throw std::runtime_error(file.string() + ": unknown key " + quoted_excerpt(key));
  config.inspector.font_pixels = static_cast<float>(
      number_in(json, file, "inspector_font_pixels", config.inspector.font_pixels, 8, 128, false));
  config.inspector.log_lines = static_cast<std::size_t>(number_in(
      json, file, "log_lines", static_cast<double>(config.inspector.log_lines), 1, 100000, true));
  config.profiler_frames = static_cast<std::size_t>(number_in(
      json, file, "profiler_frames", static_cast<double>(config.profiler_frames), 2, 100000, true));
  return config;
}

DevTools::DevTools(const DevToolsOptions& options, const std::filesystem::path& root,
                   DesktopServices& core, SdlWindow& window)
    : core_(core), window_(window), config_(load_dev_tools_config(root / "config/tools.json")) {
  // ImGui's context must exist by now, since GetIO() reads the current one.
  map_imgui_keys(ImGui::GetIO());
  if (!options.record_file) return;
  // The configuration was loaded in the initializer list, so a faulty one throws before the
  // recording is opened.
  recorder_ = std::make_unique<Recorder>(*options.record_file);
  // The window's size and the machine's own memory and processors, which a headless run
  // would otherwise take from the configuration.
  recorder_->command(
      {"screen", std::to_string(core_.screen().width()), std::to_string(core_.screen().height())});
  recorder_->command({"device", "memory=" + std::to_string(core_.device().system_memory_mb()),
                      "cpus=" + std::to_string(core_.device().processor_count())});
}

// Defined here because the header only declares Recorder and Profiler, and unique_ptr needs the
// complete types to delete them.
DevTools::~DevTools() = default;

// Binds new tools to this world, which has to outlive their use. The callbacks capture this, so
// the DevTools object must stay where it is; its deleted copy operations, which also rule out
// moving, ensure that.
void DevTools::attach(World& world) {
  inspector_ = std::make_unique<Inspector>(
      world, core_.ads(), config_.inspector, [this](const auto& words) { record(words); },
      [this](const std::string& text) {
        // The inspector sends its notes whether or not a session is recorded, so the test belongs
        // here.
        if (recorder_) recorder_->comment(text);
      });
  profiler_ = std::make_unique<Profiler>(world, config_.profiler_frames);
}

void DevTools::show_profiler(bool shown) {
  profiler_shown_ = shown;
  if (profiler_) profiler_->set_measuring(shown);
}

bool DevTools::take_event(const SDL_Event& event) {
  // Ignoring repeats keeps a held F1 or F2 from flipping its tool on and off. The toggles come
  // before the visibility test below, so they also work while both tools are closed.
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    if (event.key.keysym.sym == SDLK_F1) {
      show_inspector(!inspector_shown_);
      return true;
    }
    if (event.key.keysym.sym == SDLK_F2) {
      show_profiler(!profiler_shown_);
      return true;
    }
  }
  // Their release is the tools' too: the game never saw them go down.
  if (event.type == SDL_KEYUP &&
      (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_F2))
    return true;
  if (!inspector_shown_ && !profiler_shown_) return false;
  return feed_imgui(event);
}

// Updates ImGui's IO and returns whether the event is kept from the game. The two are separate: an
// event can change the IO and still reach the game.
bool DevTools::feed_imgui(const SDL_Event& event) {
  ImGuiIO& io = ImGui::GetIO();
  int window_width = 1;
  int window_height = 1;
  SDL_GetWindowSize(window_.handle(), &window_width, &window_height);
  // SDL gives the pointer in window units, while the tools are laid out in drawable pixels. On a
  // dense display with a 1280-wide window and a 2560-wide drawable the scale is 2, so x 100
  // becomes 200. The max() avoids dividing by a zero size.
  const float scale_x =
      static_cast<float>(window_.drawable_width()) / static_cast<float>(std::max(1, window_width));
  const float scale_y = static_cast<float>(window_.drawable_height()) /
                        static_cast<float>(std::max(1, window_height));
  switch (event.type) {
    case SDL_MOUSEMOTION:
      io.MousePos = ImVec2(static_cast<float>(event.motion.x) * scale_x,
                           static_cast<float>(event.motion.y) * scale_y);
      // Motion is left to the game even over a tool, so its idea of the pointer stays current.
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      io.MousePos = ImVec2(static_cast<float>(event.button.x) * scale_x,
                           static_cast<float>(event.button.y) * scale_y);
      // ImGui's order is left, right, middle; the extra side buttons also land on 2.
      const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : 2;
      // WantCaptureMouse dates from ImGui's last NewFrame(), so the result below also tests this
      // event's own position, which catches a press made just after the pointer moved onto a tool.
      io.MouseDown[button] = event.type == SDL_MOUSEBUTTONDOWN;
      // A release always reaches the game too, so nothing it holds stays down.
      return event.type == SDL_MOUSEBUTTONDOWN &&
             (io.WantCaptureMouse || over_tool(io.MousePos.x, io.MousePos.y));
    }
    case SDL_MOUSEWHEEL:
      // Added up because several wheel events can arrive within one frame; ImGui clears the sum
      // when its frame ends.
      io.MouseWheel += static_cast<float>(event.wheel.y);
      return io.WantCaptureMouse || over_tool(io.MousePos.x, io.MousePos.y);
    case SDL_TEXTINPUT:
      io.AddInputCharactersUTF8(event.text.text);
      return io.WantCaptureKeyboard;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int scancode = event.key.keysym.scancode;
      if (scancode >= 0 && scancode < IM_ARRAYSIZE(io.KeysDown))
        io.KeysDown[scancode] = event.type == SDL_KEYDOWN;
      const auto mods = event.key.keysym.mod;
      // The modifiers come from the state carried by the event, so the left and right keys both
      // count, and they are updated even when the scancode lies outside KeysDown.
      io.KeyShift = (mods & KMOD_SHIFT) != 0;
      io.KeyCtrl = (mods & KMOD_CTRL) != 0;
      io.KeyAlt = (mods & KMOD_ALT) != 0;
      io.KeySuper = (mods & KMOD_GUI) != 0;
      // A tool keeps the keys only while the pointer is over its window (typing in a field).
      return event.type == SDL_KEYDOWN && io.WantCaptureKeyboard &&
             over_tool(io.MousePos.x, io.MousePos.y);
    }
    default:
      return false;
  }
}

void DevTools::record(const std::vector<std::string>& words) {
  if (recorder_) recorder_->command(words);
}

void DevTools::record_tap(const std::string& key) {
  if (recorder_) recorder_->tap(key);
}

void DevTools::input_taken() {
  if (recorder_) recorder_->frame_taken();
  if (profiler_) profiler_->frame_begun();
}

void DevTools::finish_recording() {
  if (recorder_) recorder_->finish();
}

// With no rectangles, as before the first draw or after one with both tools closed, no point
// matches.
bool DevTools::over_tool(float x, float y) const {
  for (const ToolRect& rect : drawn_)
    if (rect.contains(x, y)) return true;
  return false;
}

void DevTools::draw(float font_pixels) {
  // Emptied before the early return, so that a tool just closed stops claiming the pointer.
  drawn_.clear();
  // attach() makes both tools together, so testing the inspector covers the profiler too.
  if (!inspector_ || (!inspector_shown_ && !profiler_shown_)) return;
  // The tools' text at its own size: the global scale counts when a font is pushed.
  ImGuiIO& io = ImGui::GetIO();
  // The scale multiplies the font's built size: tools at 20 pixels with a 40-pixel font give 0.5.
  // The caller's font_pixels must not be zero.
  io.FontGlobalScale = config_.inspector.font_pixels / font_pixels;
  ImGui::PushFont(io.Fonts->Fonts[0]);
  if (inspector_shown_) drawn_.push_back(inspector_->draw());
  if (profiler_shown_) drawn_.push_back(profiler_->draw());
  // Reset before PopFont(), which works out the restored font's size from this scale; in the other
  // order the rest of the frame would keep the tools' size.
  io.FontGlobalScale = 1.0f;
  ImGui::PopFont();
}

void DevTools::frame_drawn(std::chrono::steady_clock::duration spent, int draw_calls) {
  if (profiler_) profiler_->frame_drawn(spent, draw_calls);
}

}  // namespace velmaro
