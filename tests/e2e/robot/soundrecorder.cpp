#include "soundrecorder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "monoclock.h"

namespace quadrelle::robot {

SoundRecorder::SoundRecorder(const std::string& device) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const std::string deviceArg = "--device=" + device;
    const std::string rateArg = "--rate=" + std::to_string(Rate);
    // Small fragments, so that each arrives soon after the server plays it.
    const char* argv[] = {"parec",
                          "--raw",
                          "--format=s16le",
                          rateArg.c_str(),
                          "--channels=1",
                          "--latency-msec=2",
                          deviceArg.c_str(),
                          "--client-name=quadrelle-robot",
                          nullptr};
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execvp("parec", const_cast<char* const*>(argv));
        _exit(127);
    }
    close(pipeFds[1]);
    fd_ = pipeFds[0];
    reader_ = std::thread([this] { read(fd_); });
}

SoundRecorder::~SoundRecorder() {
    stop();
}

void SoundRecorder::read(int fd) {
    // A small buffer, so that a backlog comes in many reads and none hides
    // when its samples arrived.
    char buffer[512];
    std::size_t carry = 0;  // an odd byte left from the last read
    std::uint8_t odd = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        const double at = nowMs();
        if (got <= 0) break;
        const std::lock_guard<std::mutex> lock(mutex_);
        std::size_t i = 0;
        if (carry) {
            const std::int16_t s = static_cast<std::int16_t>(
                odd | static_cast<std::uint16_t>(static_cast<std::uint8_t>(buffer[0])) << 8);
            samples_.push_back(static_cast<float>(s) / 32768.0f);
            i = 1;
            carry = 0;
        }
        for (; i + 1 < static_cast<std::size_t>(got); i += 2) {
            std::int16_t s;
            std::memcpy(&s, buffer + i, 2);
            samples_.push_back(static_cast<float>(s) / 32768.0f);
        }
        if (i < static_cast<std::size_t>(got)) {
            odd = static_cast<std::uint8_t>(buffer[i]);
            carry = 1;
        }
        arrivals_.emplace_back(at, samples_.size());
    }
}

std::vector<float> SoundRecorder::samplesFrom(std::size_t from, double* arrivedAt) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (arrivedAt) *arrivedAt = arrivals_.empty() ? 0 : arrivals_.back().first;
    if (from >= samples_.size()) return {};
    return {samples_.begin() + static_cast<std::ptrdiff_t>(from), samples_.end()};
}

void SoundRecorder::stop() {
    if (stopped_) return;
    stopped_ = true;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
    }
    reader_.join();
    close(fd_);
    std::vector<double> lags;
    for (const auto& [at, count] : arrivals_)
        lags.push_back(at - timeOf(static_cast<double>(count)));
    std::sort(lags.begin(), lags.end());
    if (!lags.empty()) jitter_ = lags[lags.size() * 99 / 100];
}

double SoundRecorder::timeOf(double index) const {
    // The chunk that brought the sample, and those that came hard on its
    // heels: a reader that fell behind takes a backlog in quick reads, and
    // the later of them tell more nearly when the server played. No sample
    // arrives before it is played, and the server plays at an even pace, so
    // each chunk bounds the sample's time from above.
    const auto first = std::upper_bound(arrivals_.begin(), arrivals_.end(), index,
                                        [](double k, const std::pair<double, std::size_t>& a) {
                                            return k < static_cast<double>(a.second);
                                        });
    if (first == arrivals_.end()) {
        if (arrivals_.empty()) return 0;
        const auto& [at, count] = arrivals_.back();
        return at + (index - static_cast<double>(count)) * 1000.0 / Rate;
    }
    double best = first->first - (static_cast<double>(first->second) - index) * 1000.0 / Rate;
    for (auto it = first; it != arrivals_.end() && it->first <= first->first + 20; ++it) {
        best =
            std::min(best, it->first - (static_cast<double>(it->second) - index) * 1000.0 / Rate);
    }
    return best;
}

double SoundRecorder::indexAt(double ms) const {
    // The inverse of timeOf, found by bisection over the chunks.
    if (arrivals_.empty()) return 0;
    double lo = 0, hi = static_cast<double>(arrivals_.back().second);
    for (int i = 0; i < 60 && hi - lo > 0.5; ++i) {
        const double mid = (lo + hi) / 2;
        (timeOf(mid) < ms ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

}  // namespace quadrelle::robot
