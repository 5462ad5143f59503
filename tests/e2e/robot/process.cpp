/*
 * Runs a child program by fork and exec and reads figures about processes from /proc. The child is
 * reaped in waitExit(), which keeps the status it gets; running() and stop() both go through it,
 * so they agree on whether the child has ended.
 */
#include "process.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "monoclock.h"

namespace quadrelle::robot {

Process::Process(const std::string& program, const std::vector<std::string>& args,
                 const std::string& cwd) {
    // Started in another folder, a relative path would no longer lead to it.
    const std::string path = std::filesystem::absolute(program).string();
    // The pointers borrow from path and args, which outlive the exec. Building the array before
    // the fork leaves the child little to do.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    startedAt_ = nowMs();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // _exit keeps the child from flushing stdio buffers or running exit handlers copied from
        // the robot. A bad folder shows up as exit status 126, a failed exec as 127.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
}

Process::~Process() {
    stop();
}

std::optional<int> Process::waitExit(double timeoutMs) {
    if (status_) return status_;
    const double deadline = nowMs() + timeoutMs;
    for (;;) {
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // A child killed by SIGKILL, signal 9, gives 128 + 9 = 137.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        if (done < 0) {
            status_ = -1;
            return status_;
        }
        // Checked after waitpid, so a timeout of 0 still looks once; running() relies on that.
        if (nowMs() >= deadline) return std::nullopt;
        sleepFor(2);
    }
}

bool Process::running() {
    return !waitExit(0);
}

void Process::stop() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGTERM);
    if (waitExit(3000)) return;
    kill(pid_, SIGKILL);
    waitExit(10000);
}

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long long statusField(const std::string& status, const std::string& name) {
    // Whole lines only: "voluntary_ctxt_switches" also ends "nonvoluntary_ctxt_switches".
    const std::string key = "\n" + name + ":";
    // The added newline lets the first line match too, and shifts positions by one, hence the - 1
    // below.
    const std::size_t at = ("\n" + status).find(key);
    if (at == std::string::npos) return -1;
    return std::atoll(status.c_str() + at + key.size() - 1);
}

}  // namespace

std::vector<ThreadUsage> threadUsage(pid_t pid) {
    std::vector<ThreadUsage> threads;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(dir.c_str());
    if (!tasks) return threads;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = dir + "/" + entry->d_name;
        ThreadUsage usage;
        usage.tid = std::atoi(entry->d_name);
        usage.name = readFile(task + "/comm");
        if (!usage.name.empty() && usage.name.back() == '\n') usage.name.pop_back();
        // Time on the CPU in nanoseconds: finer than the clock ticks of stat.
        usage.cpuMs = static_cast<double>(std::atoll(readFile(task + "/schedstat").c_str())) / 1e6;
        const std::string status = readFile(task + "/status");
        // A thread that ended since readdir leaves empty text, which gives -1 here.
        usage.wakeups = statusField(status, "voluntary_ctxt_switches");
        usage.preemptions = statusField(status, "nonvoluntary_ctxt_switches");
        threads.push_back(usage);
    }
    closedir(tasks);
    return threads;
}

long long peakRssKiB(pid_t pid) {
    return statusField(readFile("/proc/" + std::to_string(pid) + "/status"), "VmHWM");
}

}  // namespace quadrelle::robot
