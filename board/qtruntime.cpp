#include "board/qtruntime.h"

#include <chrono>
#include <exception>
#include <random>
#include <system_error>

namespace quadrelle {

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::uint32_t QtRuntime::randomSeed() const {
    // The time to the nanosecond mixed with the system's entropy: games
    // started in the same instant, on one machine or on many, differ.
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const auto ticks = static_cast<std::uint64_t>(now.count());
    std::uint32_t entropy = 0;
    try {
        entropy = std::random_device()();
    } catch (const std::exception&) {
        // Without a source of entropy the time alone seeds the game.
    }
    std::seed_seq mix{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                      entropy};
    std::uint32_t seed = 0;
    mix.generate(&seed, &seed + 1);
    return seed;
}

std::filesystem::path QtRuntime::programDirectory() const {
    return programFolder();
}

bool QtRuntime::setCurrentDirectory(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::current_path(path, error);
    return !error;
}

}  // namespace quadrelle
