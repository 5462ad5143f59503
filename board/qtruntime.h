#pragma once

#include "game/host.h"

namespace quadrelle {

// Clock, program folder and current folder, from Qt.
class QtRuntime final : public Runtime {
public:
    int secondsSinceMidnight() const override;
    std::string programDirectory() const override;
    bool setCurrentDirectory(const std::string& path) override;
};

}  // namespace quadrelle
