/*
 * Brings the game up in stages, each needing the one before: process, window, panel layout,
 * keyboard focus, then the watch and the player. A stage that times out throws PlayError. The
 * folder helpers below stand apart from this.
 */
#include "session.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "monoclock.h"

namespace quadrelle::robot {

Session::Session(const std::string& program, const std::string& workdir,
                 const std::string& monitor) {
    if (!monitor.empty()) recording = std::make_unique<SoundRecorder>(monitor);
    game = std::make_unique<Process>(program, std::vector<std::string>{}, workdir);
    std::optional<Window> found;
    if (!waitFor(20000,
                 [&] {
                     // A program that exits ends the wait at once, instead of using up the 20
                     // seconds.
                     return (found = screen.findWindow("Quadrelle")).has_value() ||
                            !game->running();
                 }) ||
        !found) {
        const std::optional<int> status = game->waitExit(0);
        throw PlayError(status ? "the program ended with status " + std::to_string(*status) +
                                     " before its window appeared"
                               : "no window titled Quadrelle appeared");
    }
    window = *found;
    std::optional<Layout> layout;
    if (!waitFor(10000, [&] { return (layout = findPanels(screen, window)).has_value(); })) {
        throw PlayError("the window shows no four panels in their normal colours");
    }
    opening = *layout;
    // With no window manager, the robot gives the window the keyboard itself.
    hands.focus(window);
    watch = std::make_unique<PanelWatch>(opening);
    // The player keeps a reference to *watch, so watch must be made first and outlive it.
    player = std::make_unique<Player>(screen, hands, *watch);
}

std::string folderOf(const std::string& program) {
    char real[PATH_MAX];
    // Fails when the file does not exist; the caller then gets an empty string.
    if (!realpath(program.c_str(), real)) return {};
    const std::string path = real;
    return path.substr(0, path.rfind('/'));
}

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quadrelle-robot.XXXXXX").string();
    // mkdtemp writes the real name over the X's in place.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code, remove_all reports a failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace quadrelle::robot
