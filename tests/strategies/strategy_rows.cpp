// Prints every row of the strategy table, one line each: its code, "menu"
// when the game's menu offers it or "-", and its research name when the
// research programs can enter it. The strategy list check reads these lines.

#include <cstdio>
#include <string>

#include "strategies/strategy_registry.h"

int main() {
  for (const dilemma::strategy_row& row : dilemma::strategy_rows()) {
    std::printf("%d %s %s\n", static_cast<int>(row.code), row.menu_line.empty() ? "-" : "menu",
                std::string(row.name).c_str());
  }
  return 0;
}
