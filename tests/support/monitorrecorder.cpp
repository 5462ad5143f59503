#include "tests/support/monitorrecorder.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quadrelle::testing {

namespace {

std::chrono::nanoseconds Duration(std::size_t samples) {
    return std::chrono::nanoseconds(static_cast<long long>(samples) * 1'000'000'000LL /
                                    Recording::Rate);
}

}  // namespace

Recording::Clock::time_point Recording::TimeOf(std::size_t index) const {
    return start + Duration(index);
}

std::size_t Recording::IndexAt(Clock::time_point time) const {
    if (time <= start) return 0;
    const double seconds = std::chrono::duration<double>(time - start).count();
    return std::min(static_cast<std::size_t>(std::ceil(seconds * Rate)), samples.size());
}

Recording::Clock::time_point Recording::ArrivalOf(std::size_t index) const {
    const auto after = std::upper_bound(
        arrivals.begin(), arrivals.end(), index,
        [](std::size_t i, const Arrival& arrival) { return i < arrival.sampleCount; });
    return after == arrivals.end() ? Clock::time_point::max() : after->time;
}

std::string MonitorRecorder::DefaultSource() {
    const char* monitor = std::getenv("QUADRELLE_PULSE_MONITOR");
    return monitor != nullptr ? monitor : "quadrelle_null.monitor";
}

MonitorRecorder::MonitorRecorder(std::string source) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Reads of a few milliseconds place each sample closely in time. parec
    // says "Got signal, exiting." when stopped: kept off stderr.
    parec_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"parec", "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                                 "--latency-msec=5", "--client-name=quadrelle-recorder",
                                 "--device=" + source},
        fds[1], true);
    close(fds[1]);
    reader_ = std::thread([this, fd = fds[0]] { Read(fd); });
}

MonitorRecorder::~MonitorRecorder() {
    Stop();
}

void MonitorRecorder::Read(int fd) {
    std::vector<char> buffer(4096);
    std::size_t carried = 0;  // a byte of a sample split between two reads
    for (;;) {
        const ssize_t got = read(fd, buffer.data() + carried, buffer.size() - carried);
        if (got <= 0) break;
        const auto now = Recording::Clock::now();
        const std::size_t bytes = carried + static_cast<std::size_t>(got);
        const std::size_t whole = bytes / 2;
        const std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < whole; ++i) {
            const auto low = static_cast<unsigned char>(buffer[2 * i]);
            const auto high = static_cast<unsigned char>(buffer[2 * i + 1]);
            samples_.push_back(static_cast<std::int16_t>(low | (high << 8)));
        }
        arrivals_.push_back({samples_.size(), now});
        carried = bytes % 2;
        if (carried != 0) buffer[0] = buffer[bytes - 1];
    }
    close(fd);
}

bool MonitorRecorder::WaitUntilRunning(std::chrono::milliseconds limit) {
    const auto deadline = Recording::Clock::now() + limit;
    while (Recording::Clock::now() < deadline) {
        {
            const std::lock_guard lock(mutex_);
            if (!samples_.empty()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

Recording MonitorRecorder::Stop() {
    Recording recording;
    if (stopped_) return recording;
    stopped_ = true;
    if (parec_) parec_->Stop();
    if (reader_.joinable()) reader_.join();
    const std::lock_guard lock(mutex_);
    recording.samples = std::move(samples_);
    // Sample n is played no later than it arrives here, and the sink plays at
    // a steady rate; the read that came soonest after its samples fixes the
    // start best. Samples lost on the way make every later read come that
    // much later after its samples: the soonest of the last third of the
    // reads against the soonest of the first tells how much.
    const auto soonest = [&](std::size_t from, std::size_t to) {
        auto time = Recording::Clock::time_point::max();
        for (std::size_t i = from; i < to; ++i) {
            time = std::min(time, arrivals_[i].time - Duration(arrivals_[i].sampleCount));
        }
        return time;
    };
    const std::size_t reads = arrivals_.size();
    recording.start = soonest(0, reads);
    if (reads >= 6) {
        recording.behind = std::max(Recording::Clock::duration{},
                                    soonest(reads - reads / 3, reads) - soonest(0, reads / 3));
    }
    if (arrivals_.empty()) recording.start = Recording::Clock::now();
    recording.arrivals = std::move(arrivals_);
    return recording;
}

}  // namespace quadrelle::testing
