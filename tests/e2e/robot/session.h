// The program started and found on the screen, with the robot's eyes, hands
// and ears on it: what every game the robot plays begins with.
#pragma once

#include <memory>
#include <string>

#include "listening.h"
#include "panelwatch.h"
#include "player.h"
#include "process.h"
#include "soundrecorder.h"
#include "xinput.h"
#include "xscreen.h"

namespace quadrelle::robot {

class Session {
public:
    // Starts recording `monitor` unless it is empty, then starts `program` in
    // `workdir` and waits for its window and four panels; throws PlayError
    // when they do not appear.
    Session(const std::string& program, const std::string& workdir, const std::string& monitor);

    XScreen screen;
    XInput hands;
    std::unique_ptr<SoundRecorder> recording;
    std::unique_ptr<Process> game;
    Window window = 0;
    Layout opening;  // the board as it first appeared
    std::unique_ptr<PanelWatch> watch;
    std::unique_ptr<Player> player;
};

// The folder that holds the program's real file, through any links.
std::string folderOf(const std::string& program);

// A fresh empty folder under $TMPDIR, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace quadrelle::robot
