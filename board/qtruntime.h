#pragma once

#include <filesystem>

#include "game/host.h"

namespace quadrelle {

// The folder of the real program file, also when it was started through a
// link, in the system's own bytes: a folder whose name is not valid text in
// any encoding is found all the same. Empty when the system cannot say.
std::filesystem::path programFolder();

// Seed, program folder and current folder, from the system.
class QtRuntime final : public Runtime {
public:
    std::uint32_t randomSeed() const override;
    std::filesystem::path programDirectory() const override;
    bool setCurrentDirectory(const std::filesystem::path& path) override;
};

}  // namespace quadrelle
