// How long the game program may take to end after a window close or a
// signal: 2 s. A sanitizer build runs every load and release step two to
// three times slower, so there the same path is given twice as long.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TW_TEST_SANITIZED)
#define TW_TEST_SANITIZED 1
#endif

#ifdef TW_TEST_SANITIZED
constexpr int kExitLimitMs = 4000;
#else
constexpr int kExitLimitMs = 2000;
#endif
