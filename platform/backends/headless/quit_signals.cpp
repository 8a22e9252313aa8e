/*
 * Routes SIGINT and SIGTERM into one process-wide flag, shared by all instances, for as long as
 * the object lives.
 */
#include "platform/backends/headless/quit_signals.h"

namespace velmaro {
namespace {

volatile std::sig_atomic_t quit_signal = 0;

extern "C" void note_quit_signal(int) {
  quit_signal = 1;
}

}  // namespace

QuitSignals::QuitSignals() {
  // Cleared before the handlers go in, so a signal arriving during installation still counts.
  quit_signal = 0;
  struct sigaction action {};
  action.sa_handler = note_quit_signal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previous_int_);
  ::sigaction(SIGTERM, &action, &previous_term_);
}

QuitSignals::~QuitSignals() {
  ::sigaction(SIGINT, &previous_int_, nullptr);
  ::sigaction(SIGTERM, &previous_term_, nullptr);
}

bool QuitSignals::received() const {
  return quit_signal != 0;
}

}  // namespace velmaro
