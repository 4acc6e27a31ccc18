#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

// Straight to stderr: the log stands above core, and a broken program
// should not depend on more of itself than it must.
void assertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: programmer error: %s (%s does not hold)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail
