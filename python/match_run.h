#ifndef DILEMMA_PYTHON_MATCH_RUN_H_
#define DILEMMA_PYTHON_MATCH_RUN_H_

// dilemma.match(): one match played again round by round, read from the
// same arguments as dilemma-tournament --play, so that its settings are
// checked with the program's rules and messages.

#include <string>
#include <vector>

namespace dilemma {

// Parses `arguments` (the options and both entries after --play, --seed
// among them), replays the match and returns what --play --json writes.
// Throws usage_error for arguments the program refuses and for the options
// that write files, which are the wrapper's to offer. Touches no Python
// object.
std::string match_json(const std::vector<std::string>& arguments);

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_MATCH_RUN_H_
