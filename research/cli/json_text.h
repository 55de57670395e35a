#ifndef DILEMMA_RESEARCH_CLI_JSON_TEXT_H_
#define DILEMMA_RESEARCH_CLI_JSON_TEXT_H_

// The programs' JSON documents written as nlohmann's dump(2) writes them,
// byte for byte, but one value at a time, checking between values for a
// stop: a document of hundreds of megabytes then stops within
// milliseconds of being asked to (work_stopped). For the sources of the
// documents only: it brings in nlohmann/json.

#include <string>

#include <nlohmann/json.hpp>

#include "research/simulation/work_progress.h"

namespace dilemma {

class json_text_writer {
 public:
  using json = nlohmann::ordered_json;

  // Appends to `text`, which must outlive the writer. `stop`, when not
  // null, is checked before every value; `invalid_utf8` says what a string
  // that is not UTF-8 becomes, as for dump() (strict: type_error).
  json_text_writer(std::string& text, const work_progress* stop,
                   json::error_handler_t invalid_utf8 = json::error_handler_t::strict);

  // Appends value.dump(2) as it would stand `indent` blanks deep in a
  // larger document: every line after the first indented by `indent` more.
  void append(const json& value, unsigned indent = 0);

 private:
  std::string& text_;
  const work_progress* stop_;
  nlohmann::detail::serializer<json> serializer_;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_JSON_TEXT_H_
