// Speakers for tests that need no sound: one that plays nothing, and one that
// writes down every cue it is asked to play.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/host.h"

namespace quadrelle::fake {

class SilentSpeaker final : public Speaker {
public:
    void playCue(const std::string&) override {}
};

struct Cue {
    long long time;
    std::string name;
    bool operator==(const Cue&) const = default;
};

class RecordingSpeaker final : public Speaker {
public:
    // Each cue is written down at the time `now` tells, or at 0 without one.
    explicit RecordingSpeaker(std::function<long long()> now = {}) : now_(std::move(now)) {}
    void playCue(const std::string& name) override {
        cues.push_back({now_ ? now_() : 0, name});
        names.push_back(name);
    }

    std::vector<Cue> cues;
    // The same cues by name alone, for a test that keeps no clock.
    std::vector<std::string> names;

private:
    std::function<long long()> now_;
};

}  // namespace quadrelle::fake
