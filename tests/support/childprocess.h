// A program run beside a test, known by its process id and stopped by it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace quadrelle::testing {

class ChildProcess {
public:
    // Starts `arguments` (the program is looked up in PATH) with standard
    // input from /dev/null, standard output to `outputFd` when it is not -1,
    // and standard error to /dev/null when `quiet`. pid() is -1 if it could
    // not be started.
    explicit ChildProcess(const std::vector<std::string>& arguments, int outputFd = -1,
                          bool quiet = false);
    // Stops it if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    void Signal(int signal) const;
    // TERM, then KILL if it has not ended after `grace`; waits for it.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace quadrelle::testing
