// The operating system: links, quitting, and whether the game runs inside the editor.
#pragma once

#include <string>

namespace velmaro {

class Os {
 public:
  virtual ~Os() = default;
  virtual void open_url(const std::string& url) = 0;
  // Asks the program to end after the current frame.
  virtual void quit() = 0;
  virtual bool runs_in_editor() const = 0;
};

}  // namespace velmaro
