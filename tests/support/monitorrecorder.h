// Records what a PulseAudio sink plays, from its monitor, as mono 16-bit
// samples at 44.1 kHz, with parec. Each sample can be placed in time: the
// moment the sink played it, on the steady clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/childprocess.h"

namespace quadrelle::testing {

struct Recording {
    using Clock = std::chrono::steady_clock;
    static constexpr int Rate = 44100;

    struct Arrival {
        std::size_t sampleCount;  // samples received so far
        Clock::time_point time;
    };

    std::vector<std::int16_t> samples;
    std::vector<Arrival> arrivals;
    // When the sink played sample 0: the server's null sink takes its samples
    // up to one of its periods early, and so may the times told here be.
    Clock::time_point start;
    // How far the recording fell behind the sink's clock from its first part
    // to its last: samples the sink played that never reached the recorder.
    // A client that fails to keep up leaves silence there instead, in time,
    // so this is the recorder's loss alone.
    Clock::duration behind{};
    // Whether the recorder lost samples: it fell further behind than its
    // reads' jitter and the server's resampling account for.
    bool LostSamples() const { return behind >= std::chrono::milliseconds(4); }

    Clock::time_point TimeOf(std::size_t index) const;
    // The first sample played at or after `time`, clamped to the recording.
    std::size_t IndexAt(Clock::time_point time) const;
    // When the recorder received sample `index`.
    Clock::time_point ArrivalOf(std::size_t index) const;
};

class MonitorRecorder {
public:
    // Records `source` on the server that PULSE_SERVER names; by default the
    // monitor that with-servers.sh names in QUADRELLE_PULSE_MONITOR.
    explicit MonitorRecorder(std::string source = DefaultSource());
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    static std::string DefaultSource();

    // Waits for the first samples, so that all that plays from now on is
    // recorded. False if none came within `limit`.
    bool WaitUntilRunning(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Stops parec and hands over what it recorded.
    Recording Stop();

private:
    void Read(int fd);

    std::unique_ptr<ChildProcess> parec_;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<Recording::Arrival> arrivals_;
    bool stopped_ = false;
};

}  // namespace quadrelle::testing
