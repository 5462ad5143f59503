/*
 * Runs a sound server through a bash script and learns about it from files in one directory:
 * `ready` ends the constructor's wait, and `server.pid` names the process to freeze or kill.
 * Stop() signals the script, not the process in that file. UseForThisProcess() only sets
 * environment variables, so it must come before a client connects.
 */
#include "tests/support/pulseserver.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace quadrelle::testing {

PulseServer::PulseServer(const std::filesystem::path& directory) : directory_(directory) {
    const char* kind = getenv("QUADRELLE_SOUND_SERVER");
    script_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"bash", QUADRELLE_SOUND_SERVER_SCRIPT,
                                 kind != nullptr ? kind : "pulseaudio", directory_.string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A script that exits ends the wait early; ready_ then stays false, as it does after 20
    // seconds without the file.
    while (std::chrono::steady_clock::now() < deadline && script_->Running()) {
        if (std::filesystem::exists(directory_ / "ready")) {
            ready_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PulseServer::~PulseServer() {
    Stop();
}

pid_t PulseServer::serverPid() const {
    std::ifstream file(directory_ / "server.pid");
    pid_t pid = -1;
    file >> pid;
    // A missing file or one without a number fails the stream, which gives -1.
    return file ? pid : -1;
}

void PulseServer::Stop() {
    script_->Stop(std::chrono::seconds(10));
    ready_ = false;
}

void PulseServer::UseForThisProcess() const {
    UseForThisProcess(directory_);
}

void PulseServer::UseForThisProcess(const std::filesystem::path& directory) {
    setenv("PULSE_SERVER", ("unix:" + (directory / "native").string()).c_str(), 1);
    setenv("PULSE_COOKIE", (directory / "state" / "cookie").c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", (directory / "client.conf").c_str(), 1);
    setenv("PIPEWIRE_REMOTE", (directory / "no-pipewire").c_str(), 1);
    setenv("QUADRELLE_PULSE_MONITOR", Monitor, 1);
    // Either variable, if inherited, would choose a device in place of the server's default.
    unsetenv("PULSE_SINK");
    unsetenv("PULSE_SOURCE");
}

}  // namespace quadrelle::testing
