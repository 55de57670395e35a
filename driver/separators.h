#ifndef DILEMMA_DRIVER_SEPARATORS_H_
#define DILEMMA_DRIVER_SEPARATORS_H_

#include <string_view>

namespace dilemma {

// Closes the menu and opens each game: 32 hyphens.
constexpr std::string_view short_separator = "--------------------------------";
// Opens the header and closes the report: 52 hyphens.
constexpr std::string_view long_separator =
    "----------------------------------------------------";

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_SEPARATORS_H_
