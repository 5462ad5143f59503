// Catches what is written on the standard error while it lives: by this
// process and by every library in it, since the descriptor itself is sent to
// a file of its own.
#pragma once

#include <cstdio>
#include <string>

namespace quadrelle::testing {

class StderrCapture {
public:
    StderrCapture();
    // Gives the standard error back, if Stop() has not.
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Gives the standard error back and returns what was written meanwhile.
    std::string Stop();

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace quadrelle::testing
