// A scenario whose DOS programs were not built is skipped, naming them,
// rather than failed: the bench tools are not part of `all`, and a run of
// one test binary may come before they are.
#pragma once
#include <gtest/gtest.h>

#define SKIP_IF_MISSING(s) \
    do { \
        if (!(s).missing().empty()) GTEST_SKIP() << "not built: " << (s).missing(); \
    } while (0)
