// The one line the game gives when it cannot play some of its cue files, in
// English and in each language it speaks, and the one it gives when Qt can
// start no platform.
#include "board/startup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/language.h"
#include "game/game.h"
#include "tests/board/catalogue.h"
#include "tests/support/scratchdirectory.h"

namespace quadrelle {
namespace {

namespace fs = std::filesystem;

// What lies under a cue's name: the game's own cue, or something it cannot
// play.
enum class Lies { Cue, Empty, Text, Folder, HalfAHeader };

// One case of the cue-file test: what to lay out in a folder, and the two pieces of the line
// expected for it. The test itself adds the prefix, the folder's path and the newline round
// `faults` and `ending`.
struct Folder {
    const char* name;
    std::map<std::string, Lies> files;  // the names not given are missing
    const char* faults;                 // what the line names, or "" for no line
    const char* ending;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Folder.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Folder& folder, std::ostream* out) {
    *out << folder.name;
}

// The expected lines below list faults as 0.wav to 3.wav and then wrong.wav, so they depend on the
// order of CueNames.
std::vector<std::string> cueNames() {
    return {CueNames.begin(), CueNames.end()};
}

std::map<std::string, Lies> allCues() {
    std::map<std::string, Lies> files;
    for (const std::string_view name : CueNames) files[std::string(name)] = Lies::Cue;
    return files;
}

// A name outside CueNames would be added as an extra file here, leaving the real cues all
// playable.
std::map<std::string, Lies> allCuesBut(const std::string& name, Lies lies) {
    std::map<std::string, Lies> files = allCues();
    files[name] = lies;
    return files;
}

// Erasing a name that is not there does nothing, so a misspelt one would leave the full set.
std::map<std::string, Lies> allCuesWithout(const std::string& name) {
    std::map<std::string, Lies> files = allCues();
    files.erase(name);
    return files;
}

class CueFiles : public ::testing::TestWithParam<Folder> {};

// Puts `files` into a new folder `name` in `scratch`.
fs::path laidOut(const testing::ScratchDirectory& scratch, const std::string& name,
                 const std::map<std::string, Lies>& files) {
    // Two calls on the same scratch directory need different names, or their files would mix in
    // one folder.
    const fs::path folder = scratch.path() / name;
    fs::create_directory(folder);
    for (const auto& [file, lies] : files) {
        const fs::path path = folder / file;
        // A playable cue is a copy of 1.wav whatever its name, so these tests tell playable from
        // unplayable and not one sound from another.
        if (lies == Lies::Cue) fs::copy_file(fs::path(QUADRELLE_CUE_DIR) / "1.wav", path);
        // The temporary creates the file and closes it at once, leaving zero bytes. The braces are
        // needed: with parentheses the statement would declare a new stream variable called `path`
        // and create nothing.
        if (lies == Lies::Empty) std::ofstream{path};
        if (lies == Lies::Text) std::ofstream(path) << "these are not the sounds you want\n";
        if (lies == Lies::Folder) fs::create_directory(path);
        // The count is given because the text holds NUL bytes: 4 for RIFF, 4 for the size, 4 for
        // WAVE and 4 for "fmt " make 16. Built without it, the string would end at the first NUL,
        // after 5 bytes. The file stops before the format chunk's own size.
        if (lies == Lies::HalfAHeader)
            std::ofstream(path) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
    }
    return folder;
}

TEST_P(CueFiles, ThatCannotBePlayedAreNamedWithWhyInOneLine) {
    const Folder& c = GetParam();
    const testing::ScratchDirectory scratch;
    // The byte \xfc makes the folder's name invalid as UTF-8, and the line is compared with
    // folder.string(), so the message has to carry the path's bytes through unchanged.
    const fs::path folder = laidOut(scratch, "Spiele_\xfc", c.files);
    const std::string line = cueFilesMessage(folder, cueNames());
    // With nothing at fault the whole message is empty, without even a prefix or a newline.
    if (*c.faults == '\0') {
        EXPECT_EQ(line, "");
    } else {
        // For one_missing this is "quadrelle: sound files in <folder>: 3.wav missing; those cues
        // are silent" and a newline.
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

// In each language the game speaks, the line is its catalogue's, with the
// folder and the cues' names put in.
TEST(CueFiles, AreNamedInThePlayersLanguage) {
    const testing::ScratchDirectory scratch;
    // Two different faults at once, 2.wav empty and 3.wav missing, so that the separator between
    // them is tested as well.
    std::map<std::string, Lies> some = allCuesBut("2.wav", Lies::Empty);
    some.erase("3.wav");
    const fs::path someSilent = laidOut(scratch, "some", some);
    const fs::path allSilent = laidOut(scratch, "none", {});
    // Taken before any language is installed, to compare with the translated lines later.
    const std::string english = cueFilesMessage(someSilent, cueNames());

    int argc = 1;
    char program[] = "startup_test";
    char* argv[] = {program, nullptr};
    // QCoreApplication keeps referring to argc and argv, so both are declared before it and
    // outlive it.
    const QCoreApplication app(argc, argv);
    const QList<testing::Catalogue> catalogues = testing::shippedCatalogues();
    // With no catalogues the loop would check nothing and the test would still pass.
    ASSERT_FALSE(catalogues.isEmpty());
    for (const testing::Catalogue& c : catalogues) {
        SCOPED_TRACE(c.language.toStdString());
        Language language{QLocale(c.language)};
        language.install();
        // The expected words are read straight from the catalogue and not through Qt's
        // translation, so a translator that was never installed shows up as a difference.
        const auto words = [&c](const char* source) { return c.translation("Startup", source); };
        const auto folderName = [](const fs::path& folder) {
            return QString::fromStdString(folder.string());
        };

        // In English this would read "2.wav empty, 3.wav missing". The separator is translated
        // too.
        const QString faults =
            words("%1 empty").arg("2.wav") + words(", ") + words("%1 missing").arg("3.wav");
        const std::string some = cueFilesMessage(someSilent, cueNames());
        // Giving both arguments to one arg() call fills %1 and %2 together, so a percent sign in
        // the folder's path is not taken for a place to fill. The newline is not part of the
        // translated text.
        EXPECT_EQ(some, words("quadrelle: sound files in %1: %2; those cues are silent")
                                .arg(folderName(someSilent), faults)
                                .toStdString() +
                            "\n");
        // Catches a catalogue that merely repeats the English.
        EXPECT_NE(some, english);

        QStringList missing;
        for (const std::string& name : cueNames()) {
            missing << words("%1 missing").arg(QString::fromStdString(name));
        }
        // With no cue to play, the line comes from a separate sentence of the catalogue, not from
        // the first with another ending put in.
        EXPECT_EQ(cueFilesMessage(allSilent, cueNames()),
                  words("quadrelle: sound files in %1: %2; the game plays in silence")
                          .arg(folderName(allSilent), missing.join(words(", ")))
                          .toStdString() +
                      "\n");
    }
}

// What Qt 6 says while it fails to start a platform, as it says it: its
// warnings by category, then its fatal message.
const std::string QtsFatal =
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: offscreen, wayland, xcb.\n";
const QtNote XcbNoDisplay{"qt.qpa.xcb", "could not connect to display :98"};
// This note counts in two ways: after XcbNoDisplay it is only a consequence and the display is
// blamed, while alone it is itself the fault and is quoted.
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

// One failed start: the platform asked for, the warnings and fatal message passed to
// noPlatformMessage, and the reason expected from them.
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
    // The message reports these variables, so they are fixed here instead of being left to the
    // machine running the test.
    setenv("DISPLAY", ":98", 1);
    unsetenv("WAYLAND_DISPLAY");
    if (c.platform != nullptr) {
        setenv("QT_QPA_PLATFORM", c.platform, 1);
    } else {
        unsetenv("QT_QPA_PLATFORM");
    }
    // For no_such_plugin this gives " (DISPLAY is :98, WAYLAND_DISPLAY is not set, QT_QPA_PLATFORM
    // is nosuch)". An unset QT_QPA_PLATFORM is left out altogether, whereas an unset
    // WAYLAND_DISPLAY is mentioned.
    const std::string variables =
        std::string(" (DISPLAY is :98, WAYLAND_DISPLAY is not set") +
        (c.platform != nullptr ? std::string(", QT_QPA_PLATFORM is ") + c.platform : "") + ")\n";
    EXPECT_EQ(noPlatformMessage(c.said, c.fatal), "quadrelle: " + c.reason + variables);
    // The environment belongs to the whole process, so the platform is cleared for whatever runs
    // next. EXPECT_EQ does not return on failure, so this line is reached either way.
    unsetenv("QT_QPA_PLATFORM");
}

// The last paragraph of QtsFatal without its newline, led by the separator that follows a quoted
// warning. The general advice in the first paragraph is not expected in the line.
const std::string Available = "; Available platform plugins are: offscreen, wayland, xcb.";

// The reason is "no display" only where a display warning comes without a plugin that could not be
// found. Otherwise the plugin warnings are quoted in the order they were said, joined by "; ", and
// the list of available plugins closes the reason if the fatal message has one.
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
