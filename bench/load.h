// A busy machine for the benchmarks: processes that spin for ever, at the
// priority of the one that starts them, until stopped.
#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace quadrelle::bench {

// One spinning process per core, or one on each of `cores`.
class Load {
public:
    explicit Load(const std::vector<int>& cores = {}) {
        const unsigned count = cores.empty() ? std::max(1u, std::thread::hardware_concurrency())
                                             : static_cast<unsigned>(cores.size());
        for (unsigned i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                if (!cores.empty()) {
                    cpu_set_t one;
                    CPU_ZERO(&one);
                    CPU_SET(cores[i], &one);
                    sched_setaffinity(0, sizeof one, &one);
                }
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~Load() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    std::size_t size() const { return pids_.size(); }

private:
    std::vector<pid_t> pids_;
};

}  // namespace quadrelle::bench
