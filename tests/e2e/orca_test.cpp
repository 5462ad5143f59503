// orca_test --program PATH --workdir DIR
//
// Plays the real program with its keys while Orca, the desktop's screen
// reader, runs, and reads from Orca's debug log what it said and which keys
// it saw. At start-up Orca must tell how to play; it must say each new round
// and "WRONG" as they come, with no key touched for it; the keys must pass
// through it to the game, each once; and Alt+F, E must end the program the
// first time. The number row's keys are used: Orca's desktop layout keeps the
// keypad for itself. Run it inside tests/support/with-servers.sh --display
// --sound=pulseaudio --screen-reader --speech; it exits 77 where Orca is not
// installed, and leaves Orca's whole log in DIR/orca.log.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QStandardPaths>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/design.h"
#include "robot/checks.h"
#include "robot/monoclock.h"
#include "robot/player.h"
#include "robot/process.h"
#include "robot/session.h"
#include "robot/xinput.h"

using namespace quadrelle::robot;
namespace design = quadrelle::design;

namespace {

// Orca's debug log as it is written. Orca writes the log through a buffer
// that goes out a few kilobytes at a time, except to a terminal, where each
// line goes out as it ends; so the log goes to a pseudo-terminal, read here
// as it comes.
class OrcaLog {
public:
    OrcaLog() {
        leader_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (leader_ < 0 || grantpt(leader_) != 0 || unlockpt(leader_) != 0) {
            throw std::runtime_error("no pseudo-terminal for Orca's log");
        }
        path_ = ptsname(leader_);
        // Held open here too, so that the terminal outlives Orca, and raw, so
        // that the lines come as they were written.
        follower_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
        termios modes{};
        if (follower_ < 0 || tcgetattr(follower_, &modes) != 0) {
            throw std::runtime_error("cannot open the pseudo-terminal for Orca's log");
        }
        cfmakeraw(&modes);
        tcsetattr(follower_, TCSANOW, &modes);
        reader_ = std::thread([this] { read(); });
    }
    ~OrcaLog() {
        stop_ = true;
        reader_.join();
        close(follower_);
        close(leader_);
    }
    OrcaLog(const OrcaLog&) = delete;
    OrcaLog& operator=(const OrcaLog&) = delete;

    const std::string& path() const { return path_; }

    // The whole lines written so far.
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> whole;
        std::istringstream in(text_.substr(0, text_.rfind('\n') + 1));
        for (std::string line; std::getline(in, line);) whole.push_back(line);
        return whole;
    }

private:
    void read() {
        char buffer[65536];
        while (!stop_) {
            pollfd ready{leader_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) continue;
            const ssize_t got = ::read(leader_, buffer, sizeof buffer);
            if (got <= 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            text_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    int leader_ = -1, follower_ = -1;
    std::string path_;
    mutable std::mutex mutex_;
    std::string text_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

// Everything Orca said, in order: its log has a line
//   12:00:00.000000 - SPEECH OUTPUT: 'Round: 2.'{'established': False}
// for each utterance, the voice's settings after the closing quote.
std::vector<std::string> said(const OrcaLog& log) {
    static const std::string mark = "SPEECH OUTPUT: '";
    std::vector<std::string> utterances;
    for (const std::string& line : log.lines()) {
        const std::size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        const std::size_t from = at + mark.size();
        const std::size_t voice = line.rfind('{');
        const std::size_t to = line.rfind('\'', voice == std::string::npos ? voice : voice - 1);
        if (to == std::string::npos || to < from) continue;
        utterances.push_back(line.substr(from, to - from));
    }
    return utterances;
}

// The status lines among what was said, without the stop Orca puts after them.
std::vector<std::string> statuses(const std::vector<std::string>& utterances) {
    static const std::regex status(R"(^(Round: \d+|WRONG)\.?$)");
    std::vector<std::string> found;
    std::smatch m;
    for (const std::string& u : utterances)
        if (std::regex_match(u, m, status)) found.push_back(m[1]);
    return found;
}

// A key Orca saw, and whether it kept it from the program.
struct SeenKey {
    bool pressed;
    std::string name;
    bool consumed;
};

// Orca logs each key as "vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '1' (10) vvvvv",
// then what it did with it, "CONSUME:  False (No handler)".
std::vector<SeenKey> keysSeen(const OrcaLog& log) {
    static const std::regex processing(
        R"(PROCESS ATSPI_KEY_(PRESSED|RELEASED)_EVENT: '(.*)' \(\d+\) vvvvv)");
    static const std::regex verdict(R"(CONSUME:\s+(True|False))");
    std::vector<SeenKey> keys;
    std::smatch m;
    for (const std::string& line : log.lines()) {
        if (std::regex_search(line, m, processing)) {
            keys.push_back({m[1] == "PRESSED", m[2], false});
        } else if (!keys.empty() && std::regex_search(line, m, verdict)) {
            keys.back().consumed = m[1] == "True";
        }
    }
    return keys;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from = 0) {
    std::string all;
    for (std::size_t i = from; i < parts.size(); ++i)
        all += (all.empty() ? "\"" : ", \"") + parts[i] + "\"";
    return all.empty() ? "nothing" : all;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string program, workdir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--program") program = argv[i + 1];
        if (option == "--workdir") workdir = argv[i + 1];
    }
    if (program.empty() || workdir.empty() || !std::getenv("SPEECHD_ADDRESS")) {
        std::fprintf(stderr,
                     "usage: orca_test --program PATH --workdir DIR\n"
                     "inside with-servers.sh --display --sound=pulseaudio --screen-reader "
                     "--speech\n");
        return 2;
    }
    const std::string orcaPath = QStandardPaths::findExecutable("orca").toStdString();
    if (orcaPath.empty()) {
        std::printf("orca_test: skipped, Orca is not installed (Debian: orca)\n");
        return 77;
    }

    // The X server's own repeats of a key held down would be keys too, as
    // when the robot holds one that the game refuses while it still ends its
    // playback; here each key goes down once.
    XInput().setAutoRepeat(false);

    OrcaLog log;
    Process orca(orcaPath, {"--debug-file", log.path()}, workdir);
    const auto spoken = [&](const std::string& utterance) {
        for (const std::string& u : said(log))
            if (u == utterance) return true;
        return false;
    };
    if (!check(waitFor(60000, [&] { return spoken("Screen reader on."); }),
               "Orca starts and says so")) {
        return 1;
    }
    const std::size_t before = said(log).size();

    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(program, workdir, "");
    } catch (const PlayError& e) {
        check(false, std::string("the program opens its window: ") + e.what());
        return 1;
    }
    Session& s = *session;
    Player& player = *s.player;

    // The window's name and then how to play, before anything else.
    waitFor(20000, [&] { return said(log).size() >= before + 2; });
    std::vector<std::string> now = said(log);
    check(
        now.size() >= before + 2 && now[before].rfind(design::Title, 0) == 0 &&
            now[before + 1] == std::string(design::HowToPlay) + ".",
        "at start-up Orca first says the window's name, then how to play: " + joined(now, before));

    const auto heard = [&](const std::vector<std::string>& expected) {
        return waitFor(20000, [&] { return statuses(said(log)) == expected; });
    };
    try {
        std::vector<int> sequence = player.watchPlayback(1, 10000);
        std::vector<std::string> expected;
        for (int round = 1; round <= 2; ++round) {
            player.repeat(sequence, Hand::Keys);
            sequence = player.watchPlayback(round + 1);
            expected.push_back("Round: " + std::to_string(round + 1));
            check(heard(expected), "with the keys alone round " + std::to_string(round) +
                                       " is won, and Orca says so: " + joined(statuses(said(log))));
        }
        // One right, then a wrong one where the second is due: the first
        // press of a turn may come while the game still ends its playback,
        // and is then tried again.
        player.repeat({sequence[0]}, Hand::Keys);
        const int due = sequence[1];
        int fresh = -1;
        player.pressWrong((due + 1) % Panels, due, fresh, 200, Hand::Keys);
        expected.insert(expected.end(), {"WRONG", "Round: 1"});
        check(heard(expected), "a wrong key: Orca says \"WRONG\", then the new game's round: " +
                                   joined(statuses(said(log))));
    } catch (const PlayError& e) {
        check(false, std::string("the game plays as it should with Orca running: ") + e.what());
    }

    // Each key the robot pressed reached Orca once, went on, and reached the
    // game once: a press that lit its panel, or one the game refused while it
    // still ended its playback.
    int presses = 0, releases = 0, kept = 0;
    for (const SeenKey& key : keysSeen(log)) {
        if (key.name.size() != 1 || key.name[0] < '1' || key.name[0] > '4') continue;
        (key.pressed ? presses : releases) += 1;
        if (key.consumed) ++kept;
    }
    int lit = 0;
    std::string answers;
    for (const Light& light : player.lights()) {
        if (light.kind != LightKind::Press || light.hand != Hand::Keys) continue;
        ++lit;
        answers += " " + std::to_string(static_cast<int>(light.litAt - light.pressedAt));
    }
    std::printf("       each key's panel lit, ms after the key went down:%s\n", answers.c_str());
    const int pressed = lit + player.refusedFirstPresses();
    check(pressed > 0 && presses == pressed && releases == pressed && kept == 0,
          "each of the " + std::to_string(pressed) + " key presses (" + std::to_string(lit) +
              " lit their panel) reached Orca once, pressed and released, and Orca kept " +
              std::to_string(kept) + " from the game (seen " + std::to_string(presses) +
              " pressed, " + std::to_string(releases) + " released)");

    // The first Alt+F of the game. Orca says the menu's first item once the
    // menu has the keyboard; the menu is still open then.
    const std::size_t beforeMenu = said(log).size();
    s.hands.type("f", "Alt_L");
    const bool said_item = waitFor(20000, [&] {
        const std::vector<std::string> all = said(log);
        for (std::size_t i = beforeMenu; i < all.size(); ++i)
            if (all[i] == "New Game.") return true;
        return false;
    });
    check(said_item && s.screen.openPopups() > 0,
          "Alt+F opens the File menu, Orca says its first item, and it stays open");
    s.hands.type("e");
    const std::optional<int> status = s.game->waitExit(20000);
    check(status && *status == 0, "then E ends the program");

    now = said(log);
    std::printf("       Orca said, from the game's start:\n");
    for (std::size_t i = before; i < now.size(); ++i)
        std::printf("         \"%s\"\n", now[i].c_str());
    orca.stop();
    // The whole log, for a look at what went wrong.
    std::ofstream copy(workdir + "/orca.log");
    for (const std::string& line : log.lines()) copy << line << '\n';
    return finish("orca_test");
}
