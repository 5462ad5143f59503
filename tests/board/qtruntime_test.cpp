// The runtime the rules get from the system, a seed that differs from game to
// game, and the program's folder in the system's own bytes, whatever they
// spell.
#include "board/qtruntime.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/scratchdirectory.h"

namespace quadrelle {
namespace {

namespace fs = std::filesystem;

// Run as `qtruntime_test --print-program-directory`, the test prints what the
// runtime finds as its folder, and nothing else.
constexpr const char* PrintOption = "--print-program-directory";

// A name no encoding of text can hold: a lone byte of Latin-1.
const std::string NotText = "Spiele_\xfc";

TEST(QtRuntime, GivesEveryGameItsOwnSeed) {
    // Back to back, within the same second and mostly the same microsecond.
    const QtRuntime runtime;
    std::set<std::uint32_t> seeds;
    constexpr int games = 16;
    for (int i = 0; i < games; ++i) seeds.insert(runtime.randomSeed());
    EXPECT_EQ(seeds.size(), std::size_t{games});
}

TEST(QtRuntime, FindsItsFolderWhateverItsName) {
    const testing::ScratchDirectory scratch;
    const fs::path folder = scratch.path() / NotText;
    fs::create_directory(folder);
    const fs::path copy = folder / "qtruntime_test";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    fs::permissions(copy, fs::perms::owner_all);

    // Run through a link from elsewhere, it names the folder of its real file.
    const fs::path link = scratch.path() / "link";
    fs::create_symlink(copy, link);
    const std::string command = "'" + link.string() + "' " + PrintOption;
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string printed;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
        printed.append(buffer, n);
    ASSERT_EQ(pclose(output), 0);
    EXPECT_EQ(printed, folder.string());
}

// Where the system's link to the running program cannot be read, as without
// /proc, Qt's word gives the same folder, once the application is made.
TEST(ProgramFolder, IsFoundWithoutTheSystemsLink) {
    const fs::path link = "/nowhere/self/exe";
    EXPECT_EQ(programFolder(link), fs::path()) << "before the application";
    int argc = 1;
    char name[] = "qtruntime_test";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    EXPECT_EQ(programFolder(link), programFolder());
    EXPECT_FALSE(programFolder().empty());
}

}  // namespace
}  // namespace quadrelle

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], quadrelle::PrintOption) == 0) {
        const std::string folder = quadrelle::programFolder().string();
        return std::fwrite(folder.data(), 1, folder.size(), stdout) == folder.size() ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
