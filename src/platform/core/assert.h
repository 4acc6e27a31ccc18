#pragma once
// The tier for programmer errors: ENGINE_ASSERT(condition, "what is wrong")
// stops the program where the mistake is made (a dead Ref dereferenced, a
// component used before it is on an object), naming the file, the line and
// the broken condition. Active in Debug builds and wherever GRIMFIELD_ASSERTS
// is defined (the sanitizer build); compiled out of release builds, where
// the condition is not even evaluated. Bad data or misuse that a player or
// a scene file can cause is never asserted: log it and carry on.

namespace engine::detail {
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail

#if !defined(NDEBUG) || defined(GRIMFIELD_ASSERTS)
#define ENGINE_ASSERTS_ON 1
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::detail::assertionFailed(#condition, message, __FILE__, __LINE__))
#else
#define ENGINE_ASSERTS_ON 0
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
