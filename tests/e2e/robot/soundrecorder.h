// Records what the sound server plays, through parec on a sink's monitor,
// and tells when each sample arrived on the robot's clock.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quadrelle::robot {

class SoundRecorder {
public:
    static constexpr int Rate = 44100;

    // Starts recording `device` (a monitor source) in mono; throws when parec
    // cannot be started.
    explicit SoundRecorder(const std::string& device);
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Ends the recording; the samples stay.
    void stop();

    // Full scale is 1. Read them after stop().
    const std::vector<float>& samples() const { return samples_; }
    // While it records: a copy of the samples from `from` on, and, in
    // `arrivedAt`, when the last of them arrived.
    std::vector<float> samplesFrom(std::size_t from, double* arrivedAt = nullptr) const;
    // When sample `index` was delivered, on the robot's clock.
    double timeOf(double index) const;
    double indexAt(double ms) const;
    // How far apart the deliveries strayed from an even pace, in ms: the
    // uncertainty of timeOf().
    double jitter() const { return jitter_; }

private:
    void read(int fd);

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;  // over samples_ and arrivals_ while recording
    std::vector<float> samples_;
    // Per chunk read: when it arrived, and how many samples had come by then.
    std::vector<std::pair<double, std::size_t>> arrivals_;
    double jitter_ = 0;
    bool stopped_ = false;
};

}  // namespace quadrelle::robot
