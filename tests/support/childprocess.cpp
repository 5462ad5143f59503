/*
 * Starts a program with posix_spawnp, ends it with signals and reaps it with waitpid. Signals go
 * out only while the child is unreaped, since until then its process id cannot pass to another
 * process. Running() does the reaping, so Stop() polls through it.
 */
#include "tests/support/childprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

extern char** environ;

namespace quadrelle::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, int outputFd, bool quiet) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFd != -1) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // On failure pid_ stays -1, which makes Running() false and Signal() and Stop() do nothing.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Running() {
    if (pid_ == -1 || reaped_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

void ChildProcess::Signal(int signal) const {
    if (pid_ != -1 && !reaped_) kill(pid_, signal);
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (!Running()) return;
    Signal(SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child had `grace` to end by itself; KILL cannot be caught or ignored, so the wait below
    // may block, and it leaves no zombie behind.
    if (Running()) {
        Signal(SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
    }
}

}  // namespace quadrelle::testing
