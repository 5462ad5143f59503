/*
 * Points the stderr descriptor at a temporary file until Stop() restores it and returns the text,
 * which also catches output that bypasses stdio.
 */
#include "tests/support/stderrcapture.h"

#include <unistd.h>

namespace quadrelle::testing {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (file_ == nullptr) return;
    saved_ = dup(STDERR_FILENO);
    dup2(fileno(file_), STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    Stop();
}

std::string StderrCapture::Stop() {
    std::string text;
    if (file_ == nullptr) return text;
    // Buffered text must reach the file before the descriptor is switched back.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::rewind(file_);
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file_)) {
        text.append(buffer, got);
    }
    std::fclose(file_);
    // Makes a second Stop(), such as the destructor's, return empty text.
    file_ = nullptr;
    return text;
}

}  // namespace quadrelle::testing
