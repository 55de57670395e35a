#ifndef DILEMMA_RESEARCH_CLI_INTERRUPTION_H_
#define DILEMMA_RESEARCH_CLI_INTERRUPTION_H_

// What an interrupted run leaves behind. On SIGINT, SIGTERM or SIGHUP the
// temporary files registered here are removed, a progress line on standard
// error is erased, and the program ends with status 128 + the signal number,
// or with the run's own status once its results are all in place. The
// staging directories registered here are emptied and removed too. The
// handler only calls unlink(2), openat(2), getdents64(2), lseek(2),
// unlinkat(2), close(2), write(2) and _exit(2).

#include <csignal>

namespace dilemma {

// Installs the handlers for the three signals (a SIGHUP ignored by nohup
// stays ignored) and ignores SIGPIPE and SIGXFSZ, so that a reader that
// went away or a file over `ulimit -f` is a write error (EPIPE, EFBIG)
// instead of a death.
void install_interruption_handlers();

// From now on an interrupting signal ends the program with `status`: the
// run's results are all in place, and nothing is left to remove.
// REQUIRES: signals held.
void end_interruptions_with(int status);

// Holds the three signals back in the calling thread while it lives; one
// that arrives meanwhile is handled when it ends. Wrap every step that
// creates, renames or forgets a registered file in one.
class held_signals {
 public:
  held_signals();
  ~held_signals();
  held_signals(const held_signals&) = delete;
  held_signals& operator=(const held_signals&) = delete;

 private:
  sigset_t previous_;
};

// Registers a file to remove if the run is interrupted and returns its
// slot. `path` must stay valid until the slot is forgotten.
// REQUIRES: signals held; fewer than max_temporary_files registered.
constexpr int max_temporary_files = 16;
int remember_temporary_file(const char* path);
// REQUIRES: signals held; `slot` came from remember_temporary_file().
void forget_temporary_file(int slot);

// Registers a staging directory to empty and remove if the run is
// interrupted: `name` in the directory open as `parent` (an O_PATH
// descriptor will do), copied into the registry. Returns its slot.
// REQUIRES: signals held; fewer than max_staging_directories registered;
// `parent` stays open until the slot is forgotten; `name` shorter than
// max_staging_name.
constexpr int max_staging_directories = 8;
constexpr int max_staging_name = 256;
int remember_staging_directory(int parent, const char* name);
// REQUIRES: signals held; `slot` came from remember_staging_directory().
void forget_staging_directory(int slot);

// Removes the directory `name` in `parent` and the files in it (it holds
// no subdirectories), with async-signal-safe calls only. Returns whether
// it is gone.
bool remove_flat_directory(int parent, const char* name);

// Whether a progress line is on standard error, to be erased on the way out.
void set_progress_line_shown(bool shown);
// Erases the progress line if one is shown.
void erase_progress_line();

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_INTERRUPTION_H_
