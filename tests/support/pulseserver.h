// A private sound server with a null sink, run by sound-server.sh for a test
// or a benchmark that starts and stops servers of its own: PulseAudio, or
// PipeWire with pipewire-pulse where QUADRELLE_SOUND_SERVER is "pipewire", as
// with-servers.sh sets it for what it runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>

#include "tests/support/childprocess.h"

namespace quadrelle::testing {

class PulseServer {
public:
    static constexpr const char* Monitor = "quadrelle_null.monitor";

    // Starts a server whose socket and state live in `directory`; a server
    // started later in the same directory is reached at the same address,
    // as when a desktop's sound server restarts. Waits until the sink's
    // monitor delivers audio.
    explicit PulseServer(const std::filesystem::path& directory);
    // Stops it by process id.
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool ready() const { return ready_; }
    // The process that answers the protocol (pulseaudio or pipewire-pulse),
    // to freeze or kill it; -1 if unknown.
    pid_t serverPid() const;
    void Stop();

    // Points this process, and what it starts from now on, at the server, and
    // keeps a desktop's PipeWire out of the way.
    void UseForThisProcess() const;
    // The same for a server in `directory` that has not started yet, or has
    // gone: the game then finds none where it looks.
    static void UseForThisProcess(const std::filesystem::path& directory);

private:
    std::filesystem::path directory_;
    std::unique_ptr<ChildProcess> script_;
    bool ready_ = false;
};

}  // namespace quadrelle::testing
