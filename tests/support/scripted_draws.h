#ifndef DILEMMA_TESTS_SUPPORT_SCRIPTED_DRAWS_H_
#define DILEMMA_TESTS_SUPPORT_SCRIPTED_DRAWS_H_

// Random decisions that a test scripts in advance. GoogleTest suites only:
// a draw beyond the script is reported as a test failure.

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <initializer_list>

#include "console/random_draws.h"

namespace dilemma::test_support {

// Returns the scripted draws in order and counts the calls. A draw beyond
// the script is a test failure and returns 0.
class scripted_draws : public random_decisions {
 public:
  scripted_draws() = default;
  explicit scripted_draws(std::initializer_list<float> values) : values_(values) {}
  void add(float value) { values_.push_back(value); }
  float draw() override {
    ++calls;
    if (values_.empty()) {
      ADD_FAILURE() << "draw " << calls << " was not scripted";
      return 0;
    }
    float x = values_.front();
    values_.pop_front();
    return x;
  }
  size_t remaining() const { return values_.size(); }
  int calls = 0;

 private:
  std::deque<float> values_;
};

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_SCRIPTED_DRAWS_H_
