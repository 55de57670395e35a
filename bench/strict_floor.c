/* The strict floor of a session: the same read(2) calls on standard input,
 * with the same sizes, and the same write(2) calls on standard output, with
 * the same lengths, in the same order as dilemma made them, and nothing
 * else. What any program must pay for that session's system calls.
 *
 *   strict_floor PLAN < input > /dev/null
 *
 * PLAN holds native 64-bit integers: the longest write's length, then one
 * value per call, in order: a positive value is a write of that many bytes,
 * a negative one a read asking for that many bytes. It is mapped, not read,
 * so that setting up costs a handful of calls. The bytes written come from
 * an anonymous mapping that nothing touches: only the lengths are the
 * session's. */

/* MAP_ANONYMOUS is not ISO C. */
#define _DEFAULT_SOURCE

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static char block[16384];

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: strict_floor PLAN < input > output\n", stderr);
    return 64;
  }
  int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    perror(argv[1]);
    return 66;
  }
  const size_t values = (size_t)st.st_size / sizeof(int64_t);
  if (values == 0) return 0;
  const int64_t* plan = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (plan == MAP_FAILED) {
    perror(argv[1]);
    return 66;
  }

  const int64_t longest_write = plan[0];
  const char* bytes = "";
  if (longest_write > 0) {
    bytes = mmap(NULL, (size_t)longest_write, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bytes == MAP_FAILED) return 71;
  }

  for (size_t k = 1; k < values; ++k) {
    const int64_t call = plan[k];
    if (call > 0) {
      if (write(STDOUT_FILENO, bytes, (size_t)call) != call) return 74;
    } else if (-call > (int64_t)sizeof block || read(STDIN_FILENO, block, (size_t)-call) < 0) {
      return 74;
    }
  }
  return 0;
}
