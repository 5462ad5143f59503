// What the program does before its window, where a player would otherwise
// meet an abort or silence without a word.
#pragma once

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quadrelle {

// Makes the application. Where there is no display to show the game on (no X
// server at DISPLAY, no Wayland compositor, no display named at all), Qt
// would abort with advice to reinstall; instead this says so in one line on
// standard error and ends the program with status 1. Qt's warnings while it
// looks for a display are passed on once it has found one.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);

// One line for standard error naming those of the cue files `names` in
// `folder` that cannot be played, each with why, and the folder; empty when
// all can be.
std::string cueFilesMessage(const std::filesystem::path& folder,
                            const std::vector<std::string>& names);

}  // namespace quadrelle
