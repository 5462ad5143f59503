// The one line the game gives when it cannot play some of its cue files.
#include "board/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/support/scratchdirectory.h"

namespace quadrelle {
namespace {

namespace fs = std::filesystem;

// What lies under a cue's name: the game's own cue, or something it cannot
// play.
enum class Lies { Cue, Empty, Text, Folder, HalfAHeader };

struct Folder {
    const char* name;
    std::map<std::string, Lies> files;  // the names not given are missing
    const char* faults;                 // what the line names, or "" for no line
    const char* ending;
};

void PrintTo(const Folder& folder, std::ostream* out) {
    *out << folder.name;
}

std::vector<std::string> cueNames() {
    return {CueNames.begin(), CueNames.end()};
}

std::map<std::string, Lies> allCues() {
    std::map<std::string, Lies> files;
    for (const std::string_view name : CueNames) files[std::string(name)] = Lies::Cue;
    return files;
}

std::map<std::string, Lies> allCuesBut(const std::string& name, Lies lies) {
    std::map<std::string, Lies> files = allCues();
    files[name] = lies;
    return files;
}

std::map<std::string, Lies> allCuesWithout(const std::string& name) {
    std::map<std::string, Lies> files = allCues();
    files.erase(name);
    return files;
}

class CueFiles : public ::testing::TestWithParam<Folder> {};

TEST_P(CueFiles, ThatCannotBePlayedAreNamedWithWhyInOneLine) {
    const Folder& c = GetParam();
    const testing::ScratchDirectory scratch;
    const fs::path folder = scratch.path() / "Spiele_\xfc";
    fs::create_directory(folder);
    for (const auto& [name, lies] : c.files) {
        const fs::path path = folder / name;
        if (lies == Lies::Cue) fs::copy_file(fs::path(QUADRELLE_CUE_DIR) / "1.wav", path);
        if (lies == Lies::Empty) std::ofstream{path};
        if (lies == Lies::Text) std::ofstream(path) << "these are not the sounds you want\n";
        if (lies == Lies::Folder) fs::create_directory(path);
        if (lies == Lies::HalfAHeader)
            std::ofstream(path) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
    }
    const std::string line = cueFilesMessage(folder, cueNames());
    if (*c.faults == '\0') {
        EXPECT_EQ(line, "");
    } else {
        EXPECT_EQ(line, "quadrelle: sound files in " + folder.string() + ": " + c.faults + "; " +
                            c.ending + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cues, CueFiles,
    ::testing::Values(
        Folder{"all_there", allCues(), "", ""},
        Folder{"none",
               {},
               "0.wav missing, 1.wav missing, 2.wav missing, 3.wav missing, wrong.wav missing",
               "the game plays in silence"},
        Folder{"one_missing", allCuesWithout("3.wav"), "3.wav missing", "those cues are silent"},
        Folder{"only_others",
               {{"4.wav", Lies::Cue}, {"Wrong.wav", Lies::Cue}},
               "0.wav missing, 1.wav missing, 2.wav missing, 3.wav missing, wrong.wav missing",
               "the game plays in silence"},
        Folder{"empty", allCuesBut("2.wav", Lies::Empty), "2.wav empty", "those cues are silent"},
        Folder{"text", allCuesBut("wrong.wav", Lies::Text), "wrong.wav not a WAV file",
               "those cues are silent"},
        Folder{"a_folder", allCuesBut("0.wav", Lies::Folder), "0.wav not a file",
               "those cues are silent"},
        Folder{"half_a_header", allCuesBut("1.wav", Lies::HalfAHeader),
               "1.wav not a sound the game can read", "those cues are silent"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quadrelle
