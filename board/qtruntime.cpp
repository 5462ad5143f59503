#include "board/qtruntime.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <exception>
#include <random>
#include <system_error>

namespace quadrelle {

std::filesystem::path programFolder(const std::filesystem::path& self) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink(self, error);
    if (!error) return program.parent_path();
    if (QCoreApplication::instance() == nullptr) return {};
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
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

}  // namespace quadrelle
