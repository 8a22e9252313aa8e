// Every service the game calls, handed to the world by the program that runs it: the
// platform's, and the wallet that receives the rewards of ads, which the ads may not include.
// A service the running program does not offer is null; asking for it throws.
#pragma once

#include <stdexcept>

namespace velmaro {

class Preferences;
class Input;
class Audio;
class Sound;
class Screen;
class Gui;
class Device;
class Os;
class DisplayAds;
class VideoAds;
class NumberFormat;
class Settings;
class RewardReceiver;

// Derives from logic_error, so a handler for std::runtime_error, the base of StoreError, does not
// catch it.
class ServiceMissing : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct Services {
  Preferences* preferences_service = nullptr;
  Input* input_service = nullptr;
  Audio* audio_service = nullptr;
  Sound* sound_service = nullptr;  // the game's sounds by name, above the audio output
  Screen* screen_service = nullptr;
  Gui* gui_service = nullptr;
  Device* device_service = nullptr;
  Os* os_service = nullptr;
  DisplayAds* display_ads_service = nullptr;
  VideoAds* video_ads_service = nullptr;
  NumberFormat* number_format_service = nullptr;
  Settings* settings_service = nullptr;
  RewardReceiver* rewards_service = nullptr;

  Preferences& prefs() const { return need(preferences_service, "preference store"); }
  Input& input() const { return need(input_service, "input"); }
  Audio& audio() const { return need(audio_service, "audio"); }
  Sound& sound() const { return need(sound_service, "sound"); }
  Screen& screen() const { return need(screen_service, "screen"); }
  Gui& gui() const { return need(gui_service, "immediate-mode GUI"); }
  Device& device() const { return need(device_service, "device"); }
  Os& os() const { return need(os_service, "OS"); }
  DisplayAds& display_ads() const { return need(display_ads_service, "display-ad"); }
  VideoAds& video_ads() const { return need(video_ads_service, "video-ad"); }
  NumberFormat& number_format() const { return need(number_format_service, "number format"); }
  Settings& settings() const { return need(settings_service, "settings"); }
  RewardReceiver& rewards() const {
    if (!rewards_service) throw ServiceMissing("no wallet receives the rewards of ads");
    return *rewards_service;
  }

 private:
  template <class T>
  static T& need(T* service, const char* what) {
    // Tested on each call, before the dereference: with os_service null, os() throws "no OS
    // service".
    if (!service) throw ServiceMissing(std::string("no ") + what + " service");
    return *service;
  }
};

}  // namespace velmaro
