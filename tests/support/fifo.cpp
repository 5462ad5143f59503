#include "tests/support/fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace quadrelle::testing {

Fifo::Fifo(std::filesystem::path path) : path_(std::move(path)) {
    made_ = mkfifo(path_.c_str(), 0644) == 0;
    if (made_) watcher_ = std::thread([this] { Watch(); });
}

Fifo::~Fifo() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

// Opening the writing end without waiting succeeds only while a reader has
// the FIFO open; closing it again gives that reader the end of the file.
void Fifo::Watch() {
    while (!stop_) {
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ++readers_;
            close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace quadrelle::testing
