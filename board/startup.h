// What the program does before its window, where a player would otherwise
// meet an abort or silence without a word.
#pragma once

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/language.h"

namespace quadrelle {

// Answers --help and --version on standard output, in `language`, and ends
// the program with status 0; they need no display. Returns when the command
// line asks for neither.
void answerHelpOrVersion(int argc, char** argv, Language& language);

// Makes the application. Where Qt can open no platform to show the game on,
// it would abort with advice to reinstall; instead this says why in one line
// on standard error (noPlatformMessage; where only the display is missing,
// in `language`) and ends the program with status 1. Qt's warnings while it
// looks for a platform are passed on once it has found one. The
// application then installs the catalogues of `language`.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, Language& language);

// Reads the rest of the command line once the application exists: --help-all
// lists Qt's options too and ends the program with status 0; an option that
// neither the game nor Qt knows ends it with Qt's message and status 1.
void readCommandLine(const QApplication& app);

// A message Qt gave: its logging category and its text.
struct QtNote {
    std::string category;
    std::string text;
};

// The one line for standard error when Qt could start no platform, from what
// Qt said while it tried (`said`) and its fatal message. Where a platform
// plugin asked for is missing, or could not be loaded for another reason
// than a missing display, the line gives Qt's own words for each, and the
// plugins Qt has; where every platform tried found no display (no X server
// at DISPLAY, no Wayland compositor, no display named at all), it says there
// is no display to show the game on. Either way it names the variables that
// choose the display.
std::string noPlatformMessage(const std::vector<QtNote>& said, const std::string& fatal);

// One line for standard error naming those of the cue files `names` in
// `folder` that cannot be played, each with why, and the folder, in the
// application's language; empty when all can be.
std::string cueFilesMessage(const std::filesystem::path& folder,
                            const std::vector<std::string>& names);

}  // namespace quadrelle
