#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz target checks on what a reader accepted: a broken one aborts, which the
// fuzzer reports as a crash and keeps the input.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
