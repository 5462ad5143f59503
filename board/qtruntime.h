#pragma once

#include <filesystem>

#include "game/host.h"

namespace quadrelle {

// The folder of the real program file, also when it was started through a
// link, in the system's own bytes: a folder whose name is not valid text in
// any encoding is found all the same. Where `self`, the system's link to the
// running program, cannot be read (no /proc mounted), Qt's word for it, once
// the application is made. Empty when neither can say.
std::filesystem::path programFolder(const std::filesystem::path& self = "/proc/self/exe");

// The seed for each game, from the system.
class QtRuntime final : public Runtime {
public:
    std::uint32_t randomSeed() const override;
};

}  // namespace quadrelle
