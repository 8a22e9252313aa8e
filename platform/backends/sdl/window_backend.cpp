/*
 * Runs the game in a real window: SDL events become the core's keys, clicks and screen sizes, and
 * each frame is drawn with the 3D renderer and ImGui on top. start builds the core first, then the
 * window, services and tools around it, and attach supplies the world and renderer that drawing
 * needs. Each frame, begin_frame pumps events, settles held controls and then starts the core's
 * frame; end_frame draws and presents. Input that reaches the game is also handed to the tools as
 * script lines. While an ad is showing, presses go to the ad instead.
 */
#include "platform/backends/sdl/window_backend.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/backends/sdl/imgui_gles.h"
#include "platform/backends/sdl/key_names.h"
#include "platform/backends/sdl/machine_limits.h"
#include "platform/backends/sdl/recorder.h"
#include "platform/backends/sdl/window_audio.h"
#include "platform/backends/sdl/window_controls.h"
#include "platform/backends/sdl/window_os.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/engine/ui_pointer.h"
#include "platform/engine/world.h"
#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"
#include "platform/harness/backend_script_commands.h"
#include "platform/harness/script_runner.h"
#include "platform/render/gles.h"
#include "platform/render/image.h"
#include "platform/render/world_renderer.h"
#include "platform/services/key_names.h"
#include "platform/services/services.h"
#include "platform/services/sound.h"

namespace velmaro {
namespace {

constexpr double kNoticeSeconds = 2.5;
constexpr double kAfterAdSeconds = 0.5;  // unscaled game seconds
constexpr int kStickThreshold = 12000;   // of 32767: a deliberate push, past the stick's drift

// Generous for a font of one script with its hinting; a font is read whole into memory.
constexpr std::size_t kMaxFontFileBytes = 32 * 1024 * 1024;

struct WindowLook {
  std::string font_data;  // the font file's bytes; empty for ImGui's own font
  float font_pixels = 48.0f;
};

// The file `font` names, through the bounded reader: where nothing stands at the path, ImGui's
// own font is drawn; what stands there must be a regular file holding a TrueType or OpenType
// font, which ImGui would otherwise stop the program over.
std::string read_font(const std::filesystem::path& file, const std::string& font) {
  const std::string named = file.string() + ": \"font\" " + quoted_excerpt_and_length(font);
  if (font.size() > PATH_MAX)
    throw std::runtime_error(named + " is longer than a path may be (" + std::to_string(PATH_MAX) +
                             " bytes)");
  std::error_code ignored;
  // The link itself is examined, not its target, so a dangling link counts as present and goes on
  // to the reader instead of quietly giving the default font.
  if (std::filesystem::symlink_status(font, ignored).type() ==
      std::filesystem::file_type::not_found)
    return {};
  const std::string data = read_bounded_file(font, kMaxFontFileBytes, named);
  // The first tag needs its explicit length, as it begins with a zero byte that would end a plain
  // literal.
  static constexpr std::string_view kFontTags[] = {{"\0\1\0\0", 4}, "true", "OTTO", "ttcf"};
  // A file shorter than four bytes yields a shorter tag, which matches none of them.
  const std::string_view tag = std::string_view(data).substr(0, 4);
  if (std::find(std::begin(kFontTags), std::end(kFontTags), tag) == std::end(kFontTags))
    throw std::runtime_error(named + " is not a TrueType or OpenType font");
  return data;
}

// A missing file, a missing key or an empty font name leaves the default, while a value of the
// wrong kind or out of range throws.
WindowLook read_window_look(const std::filesystem::path& file) {
  WindowLook look;
  const auto read = read_optional_json_file(file, kMaxConfigFileBytes);
  if (!read) return look;
  const nlohmann::json& json = *read;
  if (!json.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
  if (json.contains("font")) {
    if (!json["font"].is_string())
      throw std::runtime_error(file.string() + ": \"font\" must be a file name");
    if (const std::string font = json["font"].get<std::string>(); !font.empty())
      look.font_data = read_font(file, font);
  }
  if (json.contains("font_pixels")) {
    if (!json["font_pixels"].is_number() || json["font_pixels"].get<double>() < 8 ||
        json["font_pixels"].get<double>() > 128)
      throw std::runtime_error(file.string() + ": \"font_pixels\" must be from 8 to 128");
    look.font_pixels = json["font_pixels"].get<float>();
  }
  return look;
}

// The script's word for how the player ended the last ad: `ad close|skip|finish|fail`.
std::string ending_word(const simulated_ads::AdScreen& screen) {
  const nlohmann::json shows = screen.snapshot()["shows"];
  // With no shows, or an outcome other than the three below, the word is "close".
  const std::string outcome = shows.empty() ? "" : shows.back().value("outcome", "");
  if (outcome == "skipped") return "skip";
  if (outcome == "finished") return "finish";
  if (outcome == "failed") return "fail";
  return "close";
}

double real_seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowBackend::WindowBackend(WindowBackendOptions options) : options_(std::move(options)) {}

WindowBackend::~WindowBackend() {
  stop();
}

// Order matters: audio, controls and OS are built on parts of the core, and the tools on the core
// and the window.
void WindowBackend::start(const BackendSetup& setup, Services& services) {
  BackendSetup device_setup = setup;
  // The memory and processors this process may use, unless the command line says otherwise:
  // the machine's own, less what a control group's limit or the CPU affinity keeps from it.
  if (!device_setup.memory_override) {
    // In megabytes: a machine with 16000 inside a group limited to 4096 reports 4096.
    const int machine = SDL_GetSystemRAM();
    device_setup.memory_override =
        std::min(machine, own_cgroup_memory_limit_mb().value_or(machine));
  }
  if (!device_setup.processors_override)
    device_setup.processors_override = affinity_processor_count().value_or(SDL_GetCPUCount());
  core_.start(device_setup, services);

  window_ = std::make_unique<SdlWindow>(options_.window);
  // Controllers already plugged in are announced through SDL_CONTROLLERDEVICEADDED events, so they
  // are opened by handle and not here.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  audio_ = std::make_unique<WindowAudio>(core_.audio());
  controls_ = std::make_unique<WindowControls>(
      core_.input(), read_look_settings(setup.root / "config/window.json"));
  os_ = std::make_unique<WindowOs>(
      core_.os(),
      [this](std::string text) {
        notice_ = std::move(text);
        notice_until_ = real_seconds() + kNoticeSeconds;
      },
      options_.open_links);
  // These are plain pointers to objects this backend owns, so services must not use them after
  // stop has run.
  services.audio_service = audio_.get();
  services.os_service = os_.get();

  WindowLook look = read_window_look(setup.root / "config/window.json");
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imgui_started_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  // The bytes move into a member because they must outlive this function, as long as the font
  // atlas does.
  font_data_ = std::move(look.font_data);
  if (!font_data_.empty()) {
    // The atlas reads the bytes where they are, when it is built, and leaves them to us.
    ImFontConfig font;
    font.FontDataOwnedByAtlas = false;
    io.Fonts->AddFontFromMemoryTTF(font_data_.data(), static_cast<int>(font_data_.size()),
                                   look.font_pixels, &font);
  } else {
    io.Fonts->AddFontDefault();
  }
  imgui_ = std::make_unique<ImGuiGles>();
  update_screen_size();
  tools_ = std::make_unique<DevTools>(options_.tools, setup.root, core_, *window_);
}

void WindowBackend::attach(World& world) {
  world_ = &world;
  core_.attach(world);
  try {
    renderer_ = render::WorldRenderer::from_settings(world.services().settings());
    // Built from the quality level names; draw looks one up by the current level, and at throws
    // for a level without an entry.
    level_looks_ = render::level_looks(renderer_->settings(), core_.device().quality_level_names());
  } catch (const std::exception& error) {
    throw WindowError(error.what());
  }
  if (tools_) tools_->attach(world);
}

// Takes things down with dependents first: the tools and the GLES users before the window, and
// imgui_ before its context. It can run twice, as the destructor calls it again: the emptied
// pointers, the cleared flag and the emptied controller list leave a second run nothing to do.
void WindowBackend::stop() {
  tools_.reset();
  renderer_.reset();
  imgui_.reset();
  if (imgui_started_) ImGui::DestroyContext();
  imgui_started_ = false;
  os_.reset();
  controls_.reset();
  for (SDL_GameController* controller : std::exchange(controllers_, {}))
    SDL_GameControllerClose(controller);
  audio_.reset();
  window_.reset();
}

// now_ is set before the events, because presses compare it with the time an ad ended. The core's
// frame begins last, so that it sees the input gathered here.
void WindowBackend::begin_frame(double unscaled_now_seconds) {
  now_ = unscaled_now_seconds;
  controls_->set_stick_rest(stick_rest());
  pump_events();
  // This must follow the pump: it works from the finger and pointer positions just updated.
  update_held_controls();
  record_look(controls_->begin_frame(core_.ads().screen().is_showing()));
  tools_->input_taken();
  core_.begin_frame(unscaled_now_seconds);
}

void WindowBackend::pump_events() {
  // Emptied at each pump, so a key counts as a tap only if it goes up before the next pump.
  down_this_pump_.clear();
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!tools_->take_event(event)) handle(event);
  // The sticks are also polled, after the queue, so that with several controllers the strongest
  // push has the last word.
  read_sticks();
}

namespace {

SDL_Event axis_motion(int axis, int value) {
  SDL_Event motion{};
  motion.type = SDL_CONTROLLERAXISMOTION;
  motion.caxis.axis = static_cast<Uint8>(axis);
  motion.caxis.value = static_cast<Sint16>(value);
  return motion;
}

}  // namespace

void WindowBackend::read_sticks() {
  if (controllers_.empty()) return;
  for (const auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                          SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY}) {
    // With several controllers, the one pushed furthest.
    int value = 0;
    for (SDL_GameController* controller : controllers_) {
      const int now = SDL_GameControllerGetAxis(controller, axis);
      if (std::abs(now) > std::abs(value)) value = now;
    }
    const auto last = stick_values_.find(axis);
    // An axis with no stored value counts as at rest, so an untouched stick raises nothing; values
    // already handled from the queue are not handled twice.
    if (last != stick_values_.end() ? last->second == value : value == 0) continue;
    handle(axis_motion(axis, value));
  }
}

void WindowBackend::handle(const SDL_Event& event) {
  // SDL reports the mouse in window units, while layout works in drawable pixels: a 1280-wide
  // window with 2560 drawable pixels scales by 2, so x 100 becomes 200. The floor of 1 avoids
  // dividing by zero.
  const float scale_x =
      static_cast<float>(window_->drawable_width()) / static_cast<float>(std::max(1, [&] {
        int w = 0;
        SDL_GetWindowSize(window_->handle(), &w, nullptr);
        return w;
      }()));
  const float scale_y =
      static_cast<float>(window_->drawable_height()) / static_cast<float>(std::max(1, [&] {
        int h = 0;
        SDL_GetWindowSize(window_->handle(), nullptr, &h);
        return h;
      }()));
  const glm::vec2 drawable{static_cast<float>(window_->drawable_width()),
                           static_cast<float>(window_->drawable_height())};
  // The device is noted first, since the handlers below may consume the event and return.
  switch (event.type) {
    case SDL_KEYDOWN:
      use_device(InputDevice::keys);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also sends mouse events made from touches; counting them would turn a touch into the
      // keys device.
      if (event.button.which != SDL_TOUCH_MOUSEID) use_device(InputDevice::keys);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      use_device(InputDevice::pad);
      break;
    case SDL_CONTROLLERAXISMOTION:
      stick_values_[event.caxis.axis] = event.caxis.value;
      if (std::abs(event.caxis.value) > kStickThreshold) use_device(InputDevice::pad);
      break;
    case SDL_FINGERDOWN:
      use_device(InputDevice::touch);
      break;
    default:
      break;
  }
  // The order sets who owns a finger: a hold control first, then a button or a showing ad, then
  // controls_ with the touch stick. An event consumed by one is not offered to the next.
  if (handle_hold_finger(event, drawable)) return;
  if (handle_button_finger(event, drawable)) return;
  if (controls_->handle(event, drawable, {scale_x, scale_y}, pointer_.down)) {
    if (const auto click = controls_->take_click()) pointer_press(click->x, click->y);
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        update_screen_size();
        tools_->record({"screen", std::to_string(core_.screen().width()),
                        std::to_string(core_.screen().height())});
      }
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) to_background(true);
      if (event.window.event == SDL_WINDOWEVENT_RESTORED) to_background(false);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      to_background(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      to_background(false);
      break;
    case SDL_KEYDOWN:
      // Auto-repeat would otherwise hold and record the key again and again.
      if (event.key.repeat) break;
      if (event.key.keysym.sym == SDLK_F11) {
        window_->toggle_full_screen();
        break;
      }
      // A key SDL has no name for would be recorded as a line no script can replay.
      if (const std::string key = key_name(event.key.keysym.sym); is_key_name(key)) key_down(key);
      break;
    case SDL_KEYUP:
      if (const std::string key = key_name(event.key.keysym.sym); is_key_name(key)) key_up(key);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer_.x = static_cast<float>(event.motion.x) * scale_x;
      pointer_.y = static_cast<float>(event.motion.y) * scale_y;
      pointer_hover(pointer_.x, pointer_.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      pointer_ = {static_cast<float>(event.button.x) * scale_x,
                  static_cast<float>(event.button.y) * scale_y, true};
      pointer_press(pointer_.x, pointer_.y);
      break;
    case SDL_MOUSEBUTTONUP:
      // Cleared wherever the release happens, as update_held_controls treats a pointer that is
      // down like a finger on the controls.
      if (event.button.button == SDL_BUTTON_LEFT) pointer_.down = false;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added controller, which is a device index; for a removed one it is an instance id,
      // so the removal below compares ids.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        if (std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end())
          controllers_.push_back(controller);
        else
          SDL_GameControllerClose(controller);  // added twice: one reference is enough
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* controller) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) !=
            event.cdevice.which)
          return false;
        SDL_GameControllerClose(controller);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // Pad buttons become the keyboard's names, so key_down, key_up and recordings treat both
      // alike; a button not listed does nothing.
      const char* key = nullptr;
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          key = "space";
          break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
          key = "escape";
          break;
        case SDL_CONTROLLER_BUTTON_X:
          key = "e";
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          key = "up";
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          key = "down";
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          key = "left";
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          key = "right";
          break;
        default:
          break;
      }
      if (!key) break;
      if (event.type == SDL_CONTROLLERBUTTONDOWN)
        key_down(key);
      else
        key_up(key);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      controller_axis(event.caxis.axis, event.caxis.value);
      break;
    default:
      break;
  }
}

void WindowBackend::use_device(InputDevice device) {
  if (core_.input().last_device() == device) return;
  core_.input().set_last_device(device);
  // Indexed by the enum's value, so the words must stand in InputDevice's order.
  static constexpr const char* kWords[] = {"keys", "pad", "touch"};
  tools_->record({"input", kWords[int(device)]});
}

// Claims a finger put down on a hold control until it lifts, even if it slides off; returns true
// when the event is used up. Which keys are held is worked out later from the stored position, in
// update_held_controls.
bool WindowBackend::handle_hold_finger(const SDL_Event& event, glm::vec2 drawable) {
  if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP)
    return false;
  // Finger positions run from 0 to 1 across the window: 0.5 on 1920 pixels is 960.
  const glm::vec2 at{event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
  const auto found = hold_fingers_.find(event.tfinger.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    if (!world_ || core_.ads().screen().is_showing()) return false;
    const ScreenSize screen{core_.screen().width(), core_.screen().height()};
    if (held_ui_keys(*world_, screen, {at}).empty()) return false;
    hold_fingers_[event.tfinger.fingerId] = at;
    return true;
  }
  // A finger that began elsewhere never becomes a hold finger by sliding onto a control.
  if (found == hold_fingers_.end()) return false;
  if (event.type == SDL_FINGERUP)
    hold_fingers_.erase(found);
  else
    found->second = at;
  return true;
}

bool WindowBackend::handle_button_finger(const SDL_Event& event, glm::vec2 drawable) {
  // A finger put down on a button presses it, even in the stick's corner.
  if (event.type != SDL_FINGERDOWN || !world_) return false;
  const glm::vec2 at{event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
  // While an ad shows, a new finger goes to pointer_press whether or not it is on a button.
  if (!core_.ads().screen().is_showing() &&
      !ui_button_at(*world_, {core_.screen().width(), core_.screen().height()}, at.x, at.y))
    return false;
  pointer_press(at.x, at.y);
  return true;
}

// Compares the keys wanted now with those held since the last frame and sends only the
// differences: with w and d held and d and s wanted, w goes up and s goes down. With an ad showing
// or no world nothing is wanted, so everything held here is let go.
void WindowBackend::update_held_controls() {
  std::set<std::string> on_controls;
  std::set<std::string> wanted;
  if (world_ && !core_.ads().screen().is_showing()) {
    std::vector<vec2> points;
    for (const auto& [finger, at] : hold_fingers_) points.push_back(at);
    if (pointer_.down) points.push_back({pointer_.x, pointer_.y});
    on_controls = held_ui_keys(*world_, {core_.screen().width(), core_.screen().height()}, points);
    // One key held by the stick and a control is let go only when neither holds it.
    wanted = on_controls;
    wanted.insert(controls_->stick_keys().begin(), controls_->stick_keys().end());
  }
  for (const std::string& key : held_by_fingers_)
    if (!wanted.count(key)) key_up(key);
  for (const std::string& key : wanted)
    if (!held_by_fingers_.count(key)) key_down(key);
  held_by_fingers_ = std::move(wanted);
  // Only keys held by on-screen controls are kept for drawing them pressed; the stick's keys are
  // left out.
  held_by_controls_ = std::move(on_controls);
}

void WindowBackend::to_background(bool background) {
  // Done by the core at the start of the frame being begun, as a script's line is.
  if (core_.to_background(background)) tools_->record({background ? "background" : "foreground"});
}

void WindowBackend::record_look(glm::vec2 turn) {
  // A turn holds until set again, so only a change is written.
  if (turn == recorded_look_) return;
  recorded_look_ = turn;
  tools_->record({"look", script_number(turn.x), script_number(turn.y)});
}

void WindowBackend::key_down(const std::string& key) {
  simulated_ads::AdScreen& ads = core_.ads().screen();
  if (ads.is_showing()) {
    // The game underneath takes no input while an ad is up; back closes the ad.
    if (key == "escape" && simulated_ads::back_on_ad_overlay(ads, core_.ad_overlay_config(), now_))
      record_ad_ending();
    return;
  }
  core_.input().hold(key);
  tools_->record({"hold", key});
  down_this_pump_.insert(key);
}

// Not stopped by a showing ad, so a key held before the ad appeared is still released.
void WindowBackend::key_up(const std::string& key) {
  core_.input().release(key);
  if (down_this_pump_.erase(key)) {
    // Down and up before the frame began: the game still sees it down for one frame.
    core_.input().press_next_frame(key);
    tools_->record_tap(key);
  } else {
    tools_->record({"release", key});
  }
}

// After an ad ended by a press at 10.0, a press at 10.3 is dropped and one at 10.5 counts. A
// dropped press is not recorded either, so a recording holds only the clicks the core received.
void WindowBackend::pointer_press(float x, float y) {
  // The tap just after the one that closed an ad was meant for the ad too: it does not fall
  // through to the game.
  if (now_ - ad_ended_at_ < kAfterAdSeconds) return;
  simulated_ads::AdScreen& ads = core_.ads().screen();
  if (ads.is_showing()) {
    // Ended now rather than at the frame's start, which comes before anything else can
    // change the ad, so that the recording names the ending the player chose.
    if (simulated_ads::press_ad_overlay(ads, core_.ad_overlay_config(), core_.screen().width(),
                                        core_.screen().height(), now_, x, y) &&
        !ads.is_showing()) {
      ad_ended_at_ = now_;
      record_ad_ending();
    }
    return;
  }
  core_.click(x, y);
  tools_->record({"click", script_number(x), script_number(y)});
}

void WindowBackend::pointer_hover(float x, float y) {
  if (!world_ || core_.ads().screen().is_showing()) return;
  const Object* over =
      ui_button_at(*world_, {core_.screen().width(), core_.screen().height()}, x, y);
  // Zero stands for no button, so leaving a button and coming back plays the sound again, while
  // moving within one does not.
  const std::uint64_t id = over ? over->id() : 0;
  if (id == hovered_) return;
  hovered_ = id;
  if (Sound* sound = world_->services().sound_service; sound && over) sound->play("ui_hover");
}

// Reads the last show's outcome, so it must be called once the ad has ended.
void WindowBackend::record_ad_ending() {
  tools_->record({"ad", ending_word(core_.ads().screen())});
}

void WindowBackend::controller_axis(int axis, int value) {
  // A stick reports every small move; only crossing the threshold is a key going down or up.
  const auto set = [&](const char* key, bool down) {
    // A key already in the wanted state is left alone, so a stick held over is one key press.
    if (down == (stick_keys_.count(key) != 0)) return;
    if (down) {
      stick_keys_.insert(key);
      key_down(key);
    } else {
      stick_keys_.erase(key);
      key_up(key);
    }
  };
  // The minus key is settled first: a jump from -20000 to 20000 lets go of a before pressing d.
  const auto drive = [&](const char* minus, const char* plus) {
    set(minus, value < -kStickThreshold);
    set(plus, value > kStickThreshold);
  };
  // Only the left stick acts as keys here; SDL's Y grows downward, so negative means w.
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) drive("a", "d");
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) drive("w", "s");
}

// No stick rests on screen without a world, beside an active hold control, or where the world
// gives no stick rectangle.
std::optional<TouchStick> WindowBackend::stick_rest() {
  if (!world_) return std::nullopt;
  for (const Object* object : world_->objects())
    if (object->active() && object->find<UiHoldKey>()) return std::nullopt;
  const auto rect = touch_stick_rect(*world_, {core_.screen().width(), core_.screen().height()});
  if (!rect) return std::nullopt;
  // A rectangle at left 0, top 600, 300 wide and 200 high gives centre (150, 700) and radius 100,
  // half the shorter side.
  const glm::vec2 centre{rect->left + rect->width * 0.5f, rect->top + rect->height * 0.5f};
  return TouchStick{centre, centre, std::min(rect->width, rect->height) * 0.5f};
}

// The stick is shown only while touch is the last device used; keys or a pad hide it.
std::optional<TouchStick> WindowBackend::touch_stick() {
  if (core_.input().last_device() != InputDevice::touch) return std::nullopt;
  return controls_->touch_stick();
}

void WindowBackend::update_screen_size() {
  core_.screen().resize(window_->drawable_width(), window_->drawable_height());
}

// Draws without presenting, so that a screenshot can use it too, and returns the draw calls of the
// 3D view and ImGui together.
int WindowBackend::draw(World& world) {
  const int width = window_->drawable_width();
  const int height = window_->drawable_height();
  // The quality level may change at any frame (a scene's Disable raises it as it starts).
  last_frame_ =
      renderer_->draw(world, width, height, level_looks_.at(core_.device().quality_level()));

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // A fixed step, so ImGui's own timing does not follow the real frame time.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  // PaintInput holds this by reference, so it must live until paint_ui returns.
  const nlohmann::json ads = core_.ads().snapshot();
  if (real_seconds() > notice_until_) notice_.clear();
  // The background list lies under ImGui's windows, so those appear above the game's layer. An
  // expired notice gives way to the status text. The values follow PaintInput's field order.
  paint_ui(*ImGui::GetBackgroundDrawList(), *io.Fonts->Fonts[0],
           {world, width, height, core_.gui(), ads,
            simulated_ads::ad_overlay(core_.ads().screen(), core_.ad_overlay_config(), width,
                                      height, now_),
            pointer_, core_.ad_overlay_config().banner_scale, notice_.empty() ? status_ : notice_,
            touch_stick(), renderer_->view_projection(), held_by_controls_});
  tools_->draw(io.Fonts->Fonts[0]->FontSize);
  ImGui::Render();
  return last_frame_.draw_calls + imgui_->draw(*ImGui::GetDrawData(), width, height);
}

void WindowBackend::end_frame(World& world) {
  const auto started = std::chrono::steady_clock::now();
  const int draw_calls = draw(world);
  window_->present();
  tools_->frame_drawn(std::chrono::steady_clock::now() - started, draw_calls);
}

void WindowBackend::save_screenshot(World& world, const std::string& file) {
  // The back buffer is undefined after a swap, so the frame is drawn again; drawing only
  // reads the world, so it is the same frame.
  draw(world);
  render::write_png(render::read_framebuffer(window_->drawable_width(), window_->drawable_height()),
                    file);
}

void WindowBackend::add_script_commands(ScriptRunner& script, World& world) {
  core_.add_script_commands(script);
  // The command keeps a reference to world, which must outlive the script runner's use of it.
  script.add("screenshot",
             {1, 1, "screenshot FILE.png", [this, &world](const ScriptRunner::Args& a) {
                try {
                  save_screenshot(world, a[0]);
                } catch (const render::ImageError& error) {
                  throw ScriptArgumentError(error.what());
                }
              }});
  script.add("look", {2, 2, "look DX DY", [this](const ScriptRunner::Args& a) {
                        controls_->set_script_look(parse_look(a));
                      }});
  script.add("screen", {2, 2, "screen WIDTH HEIGHT", [this](const ScriptRunner::Args& a) {
                          const auto [width, height] = parse_screen_size(a);
                          window_->resize(width, height);
                          // The resize's events are handled at once, and the size is then set
                          // again directly, so the next script line sees the new size even if no
                          // event came.
                          pump_events();
                          update_screen_size();
                        }});
}

}  // namespace velmaro
