// A program the robot starts, and what /proc tells about it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace quadrelle::robot {

class Process {
public:
    // Starts `program` with `args` in the directory `cwd`, with this process's
    // environment; throws when it cannot be started.
    Process(const std::string& program, const std::vector<std::string>& args,
            const std::string& cwd);
    // Stops the program if it still runs.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // When it was started, on the robot's clock.
    double startedAt() const { return startedAt_; }

    // The exit status once it has ended (128 + the signal when a signal ended
    // it); nothing if it still runs after timeoutMs.
    std::optional<int> waitExit(double timeoutMs);
    bool running();
    // SIGTERM, then SIGKILL if it lingers; reaps it.
    void stop();

private:
    pid_t pid_ = -1;
    double startedAt_ = 0;
    std::optional<int> status_;
};

struct ThreadUsage {
    int tid = 0;
    std::string name;
    double cpuMs = 0;
    long long wakeups = 0;  // voluntary context switches: the thread slept and was woken
    long long preemptions = 0;
};

// Every thread of a running process.
std::vector<ThreadUsage> threadUsage(pid_t pid);
// The most the process has had resident, in KiB.
long long peakRssKiB(pid_t pid);

}  // namespace quadrelle::robot
