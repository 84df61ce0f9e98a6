// How long tests wait for what another thread does: the loopback server, a web request's worker,
// a thread that posts to the main-thread queue. A sanitizer build on a busy machine may run any of
// them late, so a wait is bounded only to keep a failing test from hanging; a test that passes
// never comes near the bound.
#pragma once

#include <chrono>

namespace testing_support {

inline constexpr std::chrono::seconds patience{60};

// The time limits of web requests that a test expects to be answered. Shorter than the tests'
// patience, so that a request that stalls by a fault ends in its failure callback, which the
// test then reports.
inline constexpr std::chrono::seconds answerLimit{30};

}  // namespace testing_support
