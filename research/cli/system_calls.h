#ifndef DILEMMA_RESEARCH_CLI_SYSTEM_CALLS_H_
#define DILEMMA_RESEARCH_CLI_SYSTEM_CALLS_H_

// What the result files and directories share about the system's calls:
// descriptors kept clear of the standard streams', the failures that are
// the system's rather than the path's, and the two parts of a path.

#include <string>

namespace dilemma {

// The directory part of `path` ("." without one, "/" for the root) and
// its last name.
std::string directory_of(const std::string& path);
std::string base_of(const std::string& path);

// `fd`, moved above the standard streams' descriptors (which belong to
// them even when closed); -1 with errno set when it cannot be.
int above_standard_streams(int fd);

// Failures of the system rather than of the path the user gave: a lack of
// descriptors, disk space, memory or a working disk.
bool lacks_resources(int error);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_SYSTEM_CALLS_H_
