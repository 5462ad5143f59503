// What the speaker's two outputs, SDL's (sdldevice.cpp) and the sound
// server's own (pulsedevice.cpp), do alike on their device thread: wait for
// cues, open the output for them, read the cue files the mixer asks for, and
// rest the output once the game has been quiet for a while.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sound/speakerdevice.h"

namespace quadrelle {

// `Cue` is a decoded cue as the output plays it, empty (null) for a file
// that cannot be played.
template <typename Cue>
class DeviceThread {
public:
    explicit DeviceThread(SpeakerDevice& shared) : shared_(shared) {}
    virtual ~DeviceThread() = default;
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

protected:
    using Clock = SpeakerDevice::Clock;
    using Phase = SpeakerDevice::Phase;

    // Opens the output and, once it is open, calls Opened. Leaves it closed
    // if it cannot.
    virtual void Open() = 0;
    // Lets go of the output, and clears `lost_`.
    virtual void Close() = 0;
    // Closes the open output for a rest, once the mixer has been told to
    // start no more cues.
    virtual void Rest() = 0;
    // Whether the mixer still has sound to hand to the output.
    virtual bool Playing() = 0;
    // Whether the output has stopped working, as when the sound server
    // quits: looked at as the output is checked on.
    virtual bool Lost() { return false; }
    // The cue file at `path`, decoded; with no lock held.
    virtual Cue Decode(const std::filesystem::path& path) = 0;

    // Opens the output now.
    void OpenNow() {
        lastOpened_ = Clock::now();
        Open();
    }

    // Serves the cues until the speaker quits. A cue while the output is
    // closed opens it: at once after a rest, at most once every
    // RetryInterval after a failure or a loss. A file the mixer asks for is
    // read, and handed over for the mixer to take in.
    void Serve() {
        std::unique_lock lock(shared_.mutex);
        const auto called = [this] {
            return shared_.quit || lost_ || !toRead_.empty() ||
                   (shared_.phase != Phase::Open && !shared_.requests.empty());
        };
        for (;;) {
            if (shared_.phase == Phase::Open) {
                if (!shared_.wake.wait_until(lock, checkAt_, called)) {
                    lock.unlock();
                    CheckOnOutput();
                    lock.lock();
                    continue;
                }
            } else {
                shared_.wake.wait(lock, called);
            }
            if (shared_.quit) break;
            if (lost_) {
                lock.unlock();
                Close();
                lock.lock();
            } else if (!toRead_.empty()) {
                Read(lock);
            } else {
                OpenFor(lock);
            }
        }
        TakeRead();
    }

    // With the output open, the cues read ahead: from here the mixer takes
    // the cues asked for.
    void Opened() {
        const std::lock_guard lock(shared_.mutex);
        TakeRead();
        quietSince_ = Clock::now();
        checkAt_ = quietSince_ + SpeakerDevice::QuietSpell;
        closing_ = false;
        shared_.phase = Phase::Open;
    }

    // Reads the cues to read ahead, with the output not yet open, when the
    // cues are the device thread's. A cue already read is not read again;
    // one that failed stays failed, as it would for playCue.
    void ReadAhead() {
        {
            const std::lock_guard lock(shared_.mutex);
            TakeRead();
        }
        for (const std::string& name : shared_.preload) {
            if (!cues_.contains(name)) cues_.emplace(name, Decode(shared_.folder / name));
        }
    }

    // By the mixer, with the shared mutex held: plays the cues asked for, in
    // order, with `play`; a cue that waited too long, behind a hung server,
    // is left out. A file not yet read is left to the device thread, and its
    // cue and those after it wait for it.
    template <typename Play>
    void TakeRequests(Play play) {
        TakeRead();
        const auto now = Clock::now();
        auto& requests = shared_.requests;
        while (!requests.empty()) {
            const SpeakerDevice::Request& request = requests.front();
            if (now - request.asked > SpeakerDevice::StaleAfter) {
                requests.pop_front();
                continue;
            }
            const auto found = cues_.find(request.name);
            if (found == cues_.end()) {
                if (toRead_ != request.name) {
                    toRead_ = request.name;
                    shared_.wake.notify_all();
                }
                return;
            }
            requests.pop_front();
            quietSince_ = now;
            if (found->second) play(found->second);
        }
    }

    // Under the shared mutex: the cues that waited too long are left out.
    void LeaveOutStale() {
        auto& requests = shared_.requests;
        const auto now = Clock::now();
        while (!requests.empty() && now - requests.front().asked > SpeakerDevice::StaleAfter) {
            requests.pop_front();
        }
    }

    SpeakerDevice& shared_;

    // Under the shared mutex.
    // The output stopped working; its owner closes it.
    bool lost_ = false;
    // Set while the output is closed or closing: the mixer starts no cue.
    bool closing_ = true;
    // A cue file for the device thread to read, and those it has read.
    std::string toRead_;
    std::vector<std::pair<std::string, Cue>> read_;

    // The mixer's while the output is open, the device thread's otherwise.
    // Decoded cues by file name. They outlive the output.
    std::unordered_map<std::string, Cue> cues_;

private:
    // After a quiet spell with the output open. One that is lost is closed,
    // to be asked for again by the next cue. One whose cues wait, as behind
    // a hung server, keeps only those that are fresh. One that has been
    // quiet for the spell, and had nothing to play for PlayOut, rests.
    void CheckOnOutput() {
        if (Lost()) {
            Close();
            return;
        }
        const auto now = Clock::now();
        Clock::time_point lastCue;
        {
            const std::lock_guard lock(shared_.mutex);
            LeaveOutStale();
            if (!shared_.requests.empty()) {
                idleSince_.reset();
                checkAt_ = now + SpeakerDevice::QuietSpell;
                return;
            }
            lastCue = quietSince_;
        }
        if (now < lastCue + SpeakerDevice::QuietSpell) {
            idleSince_.reset();
            checkAt_ = lastCue + SpeakerDevice::QuietSpell;
            return;
        }
        if (Playing()) {
            idleSince_.reset();
            checkAt_ = now + SpeakerDevice::PlayOut;
            return;
        }
        if (!idleSince_) {
            idleSince_ = now;
            checkAt_ = now + SpeakerDevice::PlayOut;
            return;
        }
        {
            const std::lock_guard lock(shared_.mutex);
            if (quietSince_ >= *idleSince_ || !shared_.requests.empty()) {
                // A cue came just now.
                idleSince_.reset();
                checkAt_ = quietSince_ + SpeakerDevice::QuietSpell;
                return;
            }
            // From here a cue wakes the device thread, which opens the
            // output again for it.
            closing_ = true;
            shared_.phase = Phase::Resting;
        }
        idleSince_.reset();
        Rest();
    }

    // A cue came while the output is closed. The cues wait for the mixer;
    // those that cannot be played now are left out.
    void OpenFor(std::unique_lock<std::mutex>& lock) {
        if (shared_.phase == Phase::Resting ||
            Clock::now() - lastOpened_ >= SpeakerDevice::RetryInterval) {
            lock.unlock();
            OpenNow();
            lock.lock();
        }
        if (shared_.phase != Phase::Open) shared_.requests.clear();
    }

    // Reads the cue file the mixer asked for, outside every lock.
    void Read(std::unique_lock<std::mutex>& lock) {
        std::string name = toRead_;
        lock.unlock();
        Cue cue = Decode(name);
        lock.lock();
        read_.emplace_back(std::move(name), std::move(cue));
        toRead_.clear();
    }

    // Under the shared mutex, by the one that has the decoded cues.
    void TakeRead() {
        for (auto& [name, cue] : read_) cues_.emplace(std::move(name), std::move(cue));
        read_.clear();
    }

    // The device thread's alone.
    Clock::time_point lastOpened_{};
    // When to look at the open output next.
    Clock::time_point checkAt_{};
    // When the mixer was last found with nothing to play and no cue since;
    // unset while it plays.
    std::optional<Clock::time_point> idleSince_;
    // Under the shared mutex: when the latest cue began, or the output
    // opened.
    Clock::time_point quietSince_{};
};

}  // namespace quadrelle
