#include "research/cli/interruption.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace dilemma {

namespace {

std::atomic<const char*> temporary_files[max_temporary_files];
std::atomic<bool> progress_shown{false};
std::atomic<int> status_when_done{-1};  // -1: the run is not done

constexpr int interrupting_signals[] = {SIGINT, SIGTERM, SIGHUP};

// "\r", as many blanks as the widest progress line, "\r".
constexpr char erase_line[] = "\r                                                \r";

void erase_line_now() {
  if (progress_shown.exchange(false)) {
    ssize_t ignored = ::write(STDERR_FILENO, erase_line, sizeof erase_line - 1);
    (void)ignored;
  }
}

extern "C" void on_interruption(int signal_number) {
  for (std::atomic<const char*>& slot : temporary_files) {
    const char* path = slot.exchange(nullptr);
    if (path != nullptr) ::unlink(path);
  }
  erase_line_now();
  const int done = status_when_done.load();
  ::_exit(done >= 0 ? done : 128 + signal_number);
}

sigset_t interrupting_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : interrupting_signals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void install_interruption_handlers() {
  struct sigaction action = {};
  action.sa_handler = on_interruption;
  // While one signal is handled the others wait: the handler runs once.
  action.sa_mask = interrupting_set();
  for (int signal_number : interrupting_signals) {
    // Under nohup a hangup stays ignored. An ignored SIGINT, as a script's
    // background jobs inherit it, is taken over: the run can be stopped.
    struct sigaction previous = {};
    sigaction(signal_number, nullptr, &previous);
    if (signal_number == SIGHUP && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void end_interruptions_with(int status) { status_when_done.store(status); }

held_signals::held_signals() {
  const sigset_t set = interrupting_set();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

held_signals::~held_signals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int remember_temporary_file(const char* path) {
  for (int slot = 0; slot < max_temporary_files; ++slot) {
    const char* empty = nullptr;
    if (temporary_files[slot].compare_exchange_strong(empty, path)) return slot;
  }
  std::abort();  // more result files than slots: a programming error
}

void forget_temporary_file(int slot) { temporary_files[slot].store(nullptr); }

void set_progress_line_shown(bool shown) { progress_shown.store(shown); }

void erase_progress_line() { erase_line_now(); }

}  // namespace dilemma
