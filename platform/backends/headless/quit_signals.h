// SIGINT and SIGTERM as a request to quit, for a game without a window: the frame that runs
// ends, the store is saved and the program exits 0, as the window does with its close button.
// The handlers only set a flag; the game reads it between frames.
#pragma once

#include <csignal>

namespace velmaro {

class QuitSignals {
 public:
  // Installs the handlers; the ones before are put back on destruction.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  bool received() const;

 private:
  struct sigaction previous_int_ {};
  struct sigaction previous_term_ {};
};

}  // namespace velmaro
