// The end-to-end tests' report: a line for each check as it is made, and a
// last line and exit status for the whole.
#pragma once

#include <cstdio>
#include <string>

namespace quadrelle::robot {

inline int& failedChecks() {
    static int failed = 0;
    return failed;
}

// Prints the check's line at once, so that a test that hangs later has said
// how far it got; returns ok.
inline bool check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok    " : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failedChecks();
    return ok;
}

// The last line, "NAME: passed" or "NAME: FAILED", and the exit status.
inline int finish(const char* name) {
    std::printf("%s: %s\n", name, failedChecks() ? "FAILED" : "passed");
    return failedChecks() ? 1 : 0;
}

}  // namespace quadrelle::robot
