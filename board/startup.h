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

// Makes the application. Where there is no display to show the game on (no X
// server at DISPLAY, no Wayland compositor, no display named at all), Qt
// would abort with advice to reinstall; instead this says so in one line on
// standard error and ends the program with status 1. Qt's warnings while it
// looks for a display are passed on once it has found one. The line is in
// `language`, whose catalogues the application then installs.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, Language& language);

// Reads the rest of the command line once the application exists: --help-all
// lists Qt's options too and ends the program with status 0; an option that
// neither the game nor Qt knows ends it with Qt's message and status 1.
void readCommandLine(const QApplication& app);

// One line for standard error naming those of the cue files `names` that
// `folder` lacks, and the folder, in the application's language; empty when
// it holds them all.
std::string missingCuesMessage(const std::filesystem::path& folder,
                               const std::vector<std::string>& names);

}  // namespace quadrelle
