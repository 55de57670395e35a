#include "research/cli/interruption.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace dilemma {

namespace {

std::atomic<const char*> temporary_files[max_temporary_files];

// A staging directory's place: its name, copied, in a directory held open.
// `state` says whether the handler may take it: free, being filled in, or
// ready.
enum staging_state : int { slot_free, slot_filling, slot_ready };
struct staging_slot {
  std::atomic<int> state{slot_free};
  int parent = -1;
  char name[max_staging_name] = {};
};
staging_slot staging_directories[max_staging_directories];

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
  for (staging_slot& slot : staging_directories) {
    int ready = slot_ready;
    if (slot.state.compare_exchange_strong(ready, slot_free)) {
      remove_flat_directory(slot.parent, slot.name);
    }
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

int remember_staging_directory(int parent, const char* name) {
  const size_t length = std::strlen(name);
  if (length >= max_staging_name) std::abort();  // the caller's names are short
  for (int slot = 0; slot < max_staging_directories; ++slot) {
    staging_slot& place = staging_directories[slot];
    int free = slot_free;
    if (!place.state.compare_exchange_strong(free, slot_filling)) continue;
    place.parent = parent;
    std::memcpy(place.name, name, length + 1);
    place.state.store(slot_ready);
    return slot;
  }
  std::abort();  // more staging directories than slots: a programming error
}

void forget_staging_directory(int slot) { staging_directories[slot].state.store(slot_free); }

namespace {

// The head of an entry that getdents64(2) returns; the name follows it.
struct directory_entry_head {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
};
constexpr size_t entry_name_offset = offsetof(directory_entry_head, type) + 1;

// Unlinks every entry of the open directory `directory` but "." and "..";
// returns whether one was removed.
bool unlink_entries(int directory) {
  alignas(8) char entries[4096];
  bool removed = false;
  ::lseek(directory, 0, SEEK_SET);
  for (;;) {
    const long filled = ::syscall(SYS_getdents64, directory, entries, sizeof entries);
    if (filled <= 0) return removed;
    for (long at = 0; at < filled;) {
      unsigned short length = 0;
      std::memcpy(&length, entries + at + offsetof(directory_entry_head, length), sizeof length);
      if (length == 0) return removed;
      const char* name = entries + at + entry_name_offset;
      const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dots && ::unlinkat(directory, name, 0) == 0) removed = true;
      at += length;
    }
  }
}

}  // namespace

bool remove_flat_directory(int parent, const char* name) {
  const int directory =
      ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory >= 0) {
    // Removing entries while reading them may hide some from this reading:
    // read again from the start until a reading removes nothing.
    while (unlink_entries(directory)) {
    }
    ::close(directory);
  }
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void set_progress_line_shown(bool shown) { progress_shown.store(shown); }

void erase_progress_line() { erase_line_now(); }

}  // namespace dilemma
