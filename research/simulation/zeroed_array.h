#ifndef DILEMMA_RESEARCH_SIMULATION_ZEROED_ARRAY_H_
#define DILEMMA_RESEARCH_SIMULATION_ZEROED_ARRAY_H_

// A fixed number of plain values that read 0 until written, whose memory
// is not filled up front: a large block comes from the system already
// zero (calloc), and each page is first touched when a value on it is
// written. A table of gigabytes thus costs no time before the work that
// fills it, and a run stopped early touches only what it wrote.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace dilemma {

template <class T>
class zeroed_array {
  static_assert(std::is_trivially_copyable_v<T>, "values copied as bytes");

 public:
  zeroed_array() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit zeroed_array(size_t size) : values_(allocate(size)), size_(size) {}
  zeroed_array(const zeroed_array& other) : values_(allocate(other.size_)), size_(other.size_) {
    if (size_ != 0) std::memcpy(values_.get(), other.values_.get(), size_ * sizeof(T));
  }
  zeroed_array& operator=(const zeroed_array& other) {
    if (this != &other) *this = zeroed_array(other);
    return *this;
  }
  zeroed_array(zeroed_array&& other) noexcept
      : values_(std::move(other.values_)), size_(std::exchange(other.size_, 0)) {}
  zeroed_array& operator=(zeroed_array&& other) noexcept {
    values_ = std::move(other.values_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  size_t size() const { return size_; }
  T* data() { return values_.get(); }
  const T* data() const { return values_.get(); }
  // REQUIRES: k < size().
  T& operator[](size_t k) { return values_[k]; }
  const T& operator[](size_t k) const { return values_[k]; }

 private:
  struct release {
    void operator()(T* values) const { std::free(values); }
  };

  static T* allocate(size_t size) {
    if (size == 0) return nullptr;
    void* block = std::calloc(size, sizeof(T));  // checks size * sizeof(T) for overflow
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }

  std::unique_ptr<T[], release> values_;
  size_t size_ = 0;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_ZEROED_ARRAY_H_
