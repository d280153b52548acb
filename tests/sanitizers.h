#pragma once
// Whether this build runs under AddressSanitizer or ThreadSanitizer: their shadow memory
// takes far more address space than any RLIMIT_AS a test can set. And whether it runs
// under AddressSanitizer, which checks memory the program poisons.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORNA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORNA_TEST_SANITIZED 1
#endif
#endif

#ifndef ORNA_TEST_SANITIZED
#define ORNA_TEST_SANITIZED 0
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ORNA_TEST_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORNA_TEST_ADDRESS_SANITIZED 1
#endif
#endif

#ifndef ORNA_TEST_ADDRESS_SANITIZED
#define ORNA_TEST_ADDRESS_SANITIZED 0
#endif
