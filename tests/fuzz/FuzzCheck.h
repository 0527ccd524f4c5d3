#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with the failed property and the input that broke it.
#define FUZZ_CHECK(condition, input, detail)                                                                 \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "Property failed: %s\n  input:  %s\n  detail: %s\n", #condition,            \
                         qUtf8Printable(input), qUtf8Printable(detail));                                     \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
