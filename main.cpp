#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/language.h"
#include "board/mainwindow.h"
#include "board/qtruntime.h"
#include "board/startup.h"
#include "game/game.h"
#include "sound/cuespeaker.h"

int main(int argc, char* argv[]) {
    // The desktop's language, or English where the game does not speak it.
    quadrelle::Language language;
    quadrelle::answerHelpOrVersion(argc, argv, language);
    const auto app = quadrelle::makeApplication(argc, argv, language);
    quadrelle::readCommandLine(*app);
    QApplication::setApplicationDisplayName("Quadrelle");
    // The installed desktop entry's name: the desktop matches the window to it.
    QApplication::setDesktopFileName("io.github.quadrelle.Quadrelle");

    // The cues lie beside the program, where the game looks for them; it says
    // once which of them it cannot play, and why.
    const std::filesystem::path folder = quadrelle::programFolder();
    const std::vector<std::string> cues(quadrelle::CueNames.begin(), quadrelle::CueNames.end());
    std::fputs(quadrelle::cueFilesMessage(folder, cues).c_str(), stderr);
    quadrelle::CueSpeaker speaker(cues, folder);
    quadrelle::MainWindow window(speaker);
    window.show();
    return QApplication::exec();
}
