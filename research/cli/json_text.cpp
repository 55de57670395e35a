#include "research/cli/json_text.h"

namespace dilemma {

namespace {

// dump(2)'s step of indentation.
constexpr unsigned indent_step = 2;

}  // namespace

json_text_writer::json_text_writer(std::string& text, const work_progress* stop,
                                   json::error_handler_t invalid_utf8)
    : text_(text),
      stop_(stop),
      serializer_(nlohmann::detail::output_adapter<char, std::string>(text), ' ', invalid_utf8) {}

void json_text_writer::append(const json& value, unsigned indent) {
  check_stop(stop_);
  if (!value.is_structured() || value.empty()) {
    // The serializer appends to text_ at once, keeping nothing back.
    serializer_.dump(value, true, false, indent_step, indent);
    return;
  }
  // As the serializer writes a container, a member or element at a time.
  const bool object = value.is_object();
  const unsigned inner = indent + indent_step;
  text_ += object ? "{\n" : "[\n";
  bool first = true;
  for (auto item = value.begin(); item != value.end(); ++item) {
    if (!first) text_ += ",\n";
    first = false;
    text_.append(inner, ' ');
    if (object) {
      serializer_.dump(json(item.key()), true, false, indent_step, inner);
      text_ += ": ";
    }
    append(*item, inner);
  }
  text_ += '\n';
  text_.append(indent, ' ');
  text_ += object ? '}' : ']';
}

}  // namespace dilemma
