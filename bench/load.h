// A busy machine for the benchmarks: processes that spin for ever, at the
// priority of the one that starts them, until stopped; and how much of the
// cores' time the host took meanwhile.
#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace quadrelle::bench {

// One spinning process per core, or one on each of `cores`.
class Load {
public:
    explicit Load(const std::vector<int>& cores = {}) {
        const unsigned count = cores.empty() ? std::max(1u, std::thread::hardware_concurrency())
                                             : static_cast<unsigned>(cores.size());
        const pid_t parent = getpid();
        for (unsigned i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Gone with the process that started it, however that ends.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent) _exit(0);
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

// The share of the cores' time that the host of a virtual machine gave to
// others while this machine's threads were ready to run ("steal" in
// /proc/stat), from its making until share(). While it is high, every thread
// stands still now and then, whatever its priority. Negative where it cannot
// be read.
class HostSteal {
public:
    HostSteal() : start_(Read()) {}

    double share() const {
        const Times now = Read();
        const unsigned long long total = now.total - start_.total;
        if (now.total == 0 || start_.total == 0 || total == 0) return -1;
        return static_cast<double>(now.steal - start_.steal) / static_cast<double>(total);
    }

private:
    struct Times {
        unsigned long long total = 0, steal = 0;
    };
    // The first line: user nice system idle iowait irq softirq steal ...
    static Times Read() {
        std::ifstream stat("/proc/stat");
        std::string cpu;
        unsigned long long field[8] = {};
        if (!(stat >> cpu) || cpu != "cpu") return {};
        Times times;
        for (unsigned long long& value : field) {
            if (!(stat >> value)) return {};
            times.total += value;
        }
        times.steal = field[7];
        return times;
    }

    Times start_;
};

}  // namespace quadrelle::bench
