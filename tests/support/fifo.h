// A FIFO under a file's name, as a cue file might be replaced by one. Opening
// it for reading would wait for a writer for ever; this one notices any
// reader at once, lets it go with nothing to read, and counts it, so that a
// test fails rather than hangs when something opens it.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace quadrelle::testing {

class Fifo {
public:
    explicit Fifo(std::filesystem::path path);
    // Removes it.
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return made_; }
    // How many times something was found holding it open for reading.
    int ReadersSeen() const { return readers_; }

private:
    void Watch();

    std::filesystem::path path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> readers_{0};
    std::thread watcher_;
};

}  // namespace quadrelle::testing
