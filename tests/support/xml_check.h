#ifndef DILEMMA_TESTS_SUPPORT_XML_CHECK_H_
#define DILEMMA_TESTS_SUPPORT_XML_CHECK_H_

// A check that the SVG documents the programs write are well-formed XML.

#include <string>
#include <string_view>

namespace dilemma::test_support {

// Why `text` is not a well-formed XML document, or empty if it is. Knows
// the declaration, comments, elements with quoted attributes, character
// data and the five predefined and numeric character references; that is
// all an SVG written by the program may use.
std::string xml_fault(std::string_view text);

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_XML_CHECK_H_
