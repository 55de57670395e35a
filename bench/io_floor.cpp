// The I/O floor of a scenario: the least work any program could do for the
// same session. It reads standard input to its end in blocks of 16384 bytes,
// then makes the write calls that dilemma made, with the same bytes, taken
// from a recording of dilemma's standard output.
//
//   io_floor PLAN OUTPUT < input > /dev/null
//
// PLAN holds the length of each write call as a native 64-bit integer, in
// order; OUTPUT is the recorded standard output they add up to. Both are
// mapped, not read, so that setting up costs next to nothing.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

const char* map_file(const char* path, size_t& size) {
  int fd = ::open(path, O_RDONLY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    std::perror(path);
    return nullptr;
  }
  size = static_cast<size_t>(st.st_size);
  if (size == 0) return "";
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (data == MAP_FAILED) {
    std::perror(path);
    return nullptr;
  }
  return static_cast<const char*>(data);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: io_floor PLAN OUTPUT < input > output\n");
    return 64;
  }
  size_t plan_size = 0, output_size = 0;
  const char* plan = map_file(argv[1], plan_size);
  const char* output = map_file(argv[2], output_size);
  if (plan == nullptr || output == nullptr) return 66;

  static char block[16384];
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
    if (got == 0) break;
    if (got < 0) return 74;
  }

  const auto* lengths = reinterpret_cast<const uint64_t*>(plan);
  const size_t calls = plan_size / sizeof(uint64_t);
  size_t offset = 0;
  for (size_t k = 0; k < calls; ++k) {
    if (::write(STDOUT_FILENO, output + offset, lengths[k]) != static_cast<ssize_t>(lengths[k])) {
      return 74;
    }
    offset += lengths[k];
  }
  return offset == output_size ? 0 : 65;
}
