#ifndef DILEMMA_RESEARCH_CLI_WRITE_ALL_H_
#define DILEMMA_RESEARCH_CLI_WRITE_ALL_H_

// Unbuffered output of the research programs.

#include <string_view>

namespace dilemma {

// Writes the whole of `text` to descriptor `fd`, going on after partial
// writes and interruptions, and waiting while a non-blocking descriptor
// is full. Returns false with errno set when the system refuses (EBADF
// for a closed descriptor, EPIPE, ENOSPC, ...).
bool write_all(int fd, std::string_view text);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_WRITE_ALL_H_
