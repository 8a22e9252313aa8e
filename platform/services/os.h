// The operating system: links, quitting, whether the game runs inside the editor, and the
// bridge to Android classes.
#pragma once

#include <filesystem>
#include <string>

#include "platform/services/android_bridge.h"

namespace velmaro {

class Os {
 public:
  virtual ~Os() = default;
  virtual void open_url(const std::string& url) = 0;
  // Asks the program to end after the current frame.
  virtual void quit() = 0;
  virtual bool runs_in_editor() const = 0;
  // The application's persistent data directory: the preference store and the save file.
  virtual std::filesystem::path data_directory() const = 0;
  virtual AndroidBridge& android() = 0;
};

}  // namespace velmaro
