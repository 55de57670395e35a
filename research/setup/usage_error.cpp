/*
 * Builds the errors that end a run; each message passes through one_line() in run_error's
 * constructor, which the others call.
 */
#include "research/setup/usage_error.h"

namespace dilemma {

run_error::run_error(const std::string& message, int status)
    : std::runtime_error(one_line(message)), status_(status) {}

usage_error::usage_error(const std::string& message) : run_error(message, exit_usage) {}

out_of_memory::out_of_memory(const std::string& problem)
    : run_error("out of memory: " + problem, exit_failure) {}

}  // namespace dilemma
