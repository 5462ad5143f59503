// The one line the game gives when its cue files are not beside it, and the
// one it gives when Qt can start no platform.
#include "board/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// What Qt 6 says while it fails to start a platform, as it says it: its
// warnings by category, then its fatal message.
const std::string QtsFatal =
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: offscreen, wayland, xcb.\n";
const QtNote XcbNoDisplay{"qt.qpa.xcb", "could not connect to display :98"};
const QtNote XcbNotLoaded{
    "qt.qpa.plugin",
    "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was "
    "found."};
const QtNote WaylandNoDisplay{"", "Failed to create wl_display (No such file or directory)"};
const QtNote WaylandNotLoaded{
    "qt.qpa.plugin",
    "Could not load the Qt platform plugin \"wayland\" in \"\" even though "
    "it was found."};
const QtNote NosuchNotFound{"qt.qpa.plugin",
                            "Could not find the Qt platform plugin \"nosuch\" in \"\""};

struct Failure {
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM, or nullptr for none
    std::vector<QtNote> said;
    std::string fatal;
    std::string reason;  // what the line says between "quadrelle: " and the variables
};

class NoPlatform : public ::testing::TestWithParam<Failure> {};

TEST_P(NoPlatform, TellsAMissingDisplayFromAPluginInQtsWords) {
    const Failure& c = GetParam();
    setenv("DISPLAY", ":98", 1);
    unsetenv("WAYLAND_DISPLAY");
    if (c.platform != nullptr) {
        setenv("QT_QPA_PLATFORM", c.platform, 1);
    } else {
        unsetenv("QT_QPA_PLATFORM");
    }
    const std::string variables =
        std::string(" (DISPLAY is :98, WAYLAND_DISPLAY is not set") +
        (c.platform != nullptr ? std::string(", QT_QPA_PLATFORM is ") + c.platform : "") + ")\n";
    EXPECT_EQ(noPlatformMessage(c.said, c.fatal), "quadrelle: " + c.reason + variables);
    unsetenv("QT_QPA_PLATFORM");
}

const std::string Available = "; Available platform plugins are: offscreen, wayland, xcb.";

INSTANTIATE_TEST_SUITE_P(
    Qt, NoPlatform,
    ::testing::Values(
        Failure{"no_x_server",
                nullptr,
                {XcbNoDisplay, XcbNotLoaded},
                QtsFatal,
                "no display to show the game on"},
        Failure{"no_wayland_compositor",
                "wayland",
                {WaylandNoDisplay, WaylandNotLoaded},
                QtsFatal,
                "no display to show the game on"},
        Failure{"neither_of_two",
                "wayland;xcb",
                {WaylandNoDisplay, WaylandNotLoaded, XcbNoDisplay, XcbNotLoaded},
                QtsFatal,
                "no display to show the game on"},
        Failure{"no_such_plugin",
                "nosuch",
                {NosuchNotFound},
                QtsFatal,
                "no Qt platform plugin could be started: " + NosuchNotFound.text + Available},
        Failure{"a_plugin_that_cannot_be_loaded",
                nullptr,
                {XcbNotLoaded},
                QtsFatal,
                "no Qt platform plugin could be started: " + XcbNotLoaded.text + Available},
        Failure{"two_missing",
                "nosuch;other",
                {NosuchNotFound,
                 {"qt.qpa.plugin", "Could not find the Qt platform plugin \"other\" in \"\""}},
                QtsFatal,
                "no Qt platform plugin could be started: " + NosuchNotFound.text +
                    "; Could not find the Qt platform plugin \"other\" in \"\"" + Available},
        // The missing plugin is the fault to mend; the display it would
        // have fallen back on was missing too.
        Failure{"missing_then_no_display",
                "wayland;xcb",
                {{"qt.qpa.plugin", "Could not find the Qt platform plugin \"wayland\" in \"\""},
                 XcbNoDisplay,
                 XcbNotLoaded},
                QtsFatal,
                "no Qt platform plugin could be started: Could not find the Qt platform plugin "
                "\"wayland\" in \"\"" +
                    Available},
        // A plugin that ends the program itself, as eglfs does without a
        // graphics device, gives its own words as the fatal message.
        Failure{"the_plugin_s_own_fatal",
                "eglfs",
                {},
                "Could not find DRM device!",
                "no Qt platform plugin could be started: Could not find DRM device!"},
        // Other warnings on the way change nothing.
        Failure{"other_warnings",
                nullptr,
                {{"default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/x'"},
                 XcbNoDisplay,
                 XcbNotLoaded},
                QtsFatal,
                "no display to show the game on"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quadrelle
