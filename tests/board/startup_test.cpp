// The one line the game gives when its cue files are not beside it.
#include "board/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratchdirectory.h"

namespace quadrelle {
namespace {

namespace fs = std::filesystem;

struct Folder {
    const char* name;
    std::vector<std::string> files;    // plain files in the folder
    std::vector<std::string> folders;  // folders in it, by a cue's name
    const char* missing;               // what the line names, or "" for no line
};

class MissingCues : public ::testing::TestWithParam<Folder> {};

TEST_P(MissingCues, AreNamedWithTheirFolderInOneLine) {
    const Folder& c = GetParam();
    const testing::ScratchDirectory scratch;
    const fs::path folder = scratch.path() / "Spiele_\xfc";
    fs::create_directory(folder);
    for (const std::string& name : c.files) std::ofstream(folder / name) << "RIFF";
    for (const std::string& name : c.folders) fs::create_directory(folder / name);

    const std::string line =
        missingCuesMessage(folder, {"0.wav", "1.wav", "2.wav", "3.wav", "wrong.wav"});
    if (*c.missing == '\0') {
        EXPECT_EQ(line, "");
    } else {
        EXPECT_EQ(line, "quadrelle: sound files missing from " + folder.string() + ": " +
                            c.missing + "; the game plays in silence\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cues, MissingCues,
    ::testing::Values(
        Folder{"all_there", {"0.wav", "1.wav", "2.wav", "3.wav", "wrong.wav"}, {}, ""},
        Folder{"none", {}, {}, "0.wav, 1.wav, 2.wav, 3.wav, wrong.wav"},
        Folder{"one", {"0.wav", "1.wav", "2.wav", "wrong.wav"}, {}, "3.wav"},
        Folder{"a_folder_by_a_cue_s_name",
               {"0.wav", "1.wav", "2.wav", "3.wav"},
               {"wrong.wav"},
               "wrong.wav"},
        Folder{"only_others", {"4.wav", "Wrong.wav"}, {}, "0.wav, 1.wav, 2.wav, 3.wav, wrong.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quadrelle
