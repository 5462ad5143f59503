/*
 * Turns a byte string into calls on the game rules, run on a fake board and a fake clock, and
 * aborts at the first broken rule. runStorm reads a short header, then Storm::run decodes one
 * event after another until the bytes run out, and Storm::finish shows that the game can still be
 * played on. Ordinary storms filter presses and releases through the Mouse and Keys records, which
 * the checks read as well; raw storms pass pointer and key events on unfiltered. A handler sets
 * its records before it calls the rules and ends in check, so state and records must agree by
 * then.
 */
#include "tests/fuzz/storm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/design.h"
#include "game/game.h"
#include "tests/fakes/fakeboard.h"
#include "tests/fuzz/events.h"

namespace quadrelle::fuzz {

namespace {

// 1 is the playback timer, 2 the flash, 3 the wait before a new game; the checks below use these
// numbers directly. 0 is left free to mean "no timer" in Storm::advance.
constexpr std::array<int, 3> TimerNumbers{1, 2, 3};
// Bounds the work one PlayRound byte can cause: a round that shows 32 elements is still played,
// one that shows 33 is skipped.
constexpr std::size_t LongestPlayedRound = 32;

// The number of "Round: n", or -1 for any other text.
std::int64_t roundOf(const std::string& caption) {
    constexpr std::string_view prefix = "Round: ";
    // A bare "Round: " is refused here too, so there is at least one character after the prefix
    // for the last line to look at.
    if (caption.size() <= prefix.size() || caption.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    std::int64_t n = 0;
    for (std::size_t i = prefix.size(); i < caption.size(); ++i) {
        // The limit is tested before the multiplication, so n is at most 1,000,000,000 there and
        // the result at most 10,000,000,009, well inside 64 bits however long the caption is.
        if (caption[i] < '0' || caption[i] > '9' || n > 1'000'000'000) return -1;
        n = n * 10 + (caption[i] - '0');
    }
    // A leading zero is no round number: "Round: 0" and "Round: 07" both give -1, "Round: 12"
    // gives 12.
    return caption[prefix.size()] == '0' ? -1 : n;
}

// Everything of the game but where things are: what a resize must leave alone.
struct Snapshot {
    GameState state;
    // What the panels show at the moment, unlike state.colours, which holds each panel's normal
    // and lit colour.
    std::array<Colour, PanelCount> colours{};
    std::string caption;
    std::array<int, 3> intervals{};
    // The count is enough to notice that an event which should have been ignored made a sound.
    std::size_t cues = 0;

    // Field by field, so a member of GameState is guarded only if it is listed here. Sizes and
    // positions are left out on purpose, since resize compares two snapshots across a change of
    // layout.
    bool operator==(const Snapshot& o) const {
        const GameState& a = state;
        const GameState& b = o.state;
        return a.sequence == b.sequence && a.entered == b.entered &&
               a.playPosition == b.playPosition && a.colours == b.colours &&
               a.flashingPanel == b.flashingPanel && a.flashCount == b.flashCount &&
               a.lit == b.lit && colours == o.colours && caption == o.caption &&
               intervals == o.intervals && cues == o.cues;
    }
};

// The mouse as Qt delivers it: the panel that gets a press gets every button
// event until the last button is up again, and a button that is down cannot
// go down again. Raw storms skip all this and hand the rules whatever comes.
struct Mouse {
    int held = 0;  // buttons down, one bit each; buttons Qt has no name for share one
    // Has a meaning only from a first press on, and keeps its value when the last button comes up:
    // release clears held first and then still needs the panel to deliver to.
    int grab = 0;  // the panel that got the first of them

    // Button 0 would be an empty mask and could never count as held, so it gets bit 8. Any other
    // button number serves as its own mask, which needs those numbers to be single bits.
    static int bit(int button) { return button == 0 ? 8 : button; }
};

// The panels' keys as the window hands them on: each key is down or up, goes
// down once until it comes up, and is the left button on its own panel.
// Several may be down at once, and the mouse with them.
struct Keys {
    // Kept in raw storms as well, where it filters nothing, so that finish knows which keys to
    // lift.
    int held = 0;  // one bit per panel

    static int bit(int panel) { return 1 << panel; }
};

// One game from start-up to the proof that it goes on: construct, call run, then finish. A failed
// check never returns, so code after a check may build on what it established.
class Storm {
public:
    // Start-up is checked before any event and counts as event 1 in a failure report.
    Storm(bool raw, int seconds) : raw_(raw), rig_(seconds) { check("start-up"); }

    void run(EventReader& in);
    void finish();

private:
    // Events.
    void advance(long long milliseconds);
    void tick(int number);
    void press(Pointer p);
    void release(Pointer p);
    void keyDown(int panel);
    void keyUp(int panel);
    void newGame();
    void resize(float width, float height);
    void pressDue();
    void pressWrong(int offset);
    void runToTurn();
    void playRound();

    // What the handlers are handed.
    void deliverDown(int panel, int button);
    void deliverUp(int panel, int button);

    // Checks.
    Snapshot snapshot();
    void check(const char* after);
    void checkColours();
    void checkSequence();
    void checkTimers();
    void checkPhase();
    void checkEntered();
    void checkLitPanels();
    void checkLayout();
    void checkCues();
    void checkAfterTick(int number, const Snapshot& before);
    [[noreturn]] void fail(const std::string& what);

    bool playersTurn() { return rig_.playersTurn(); }
    bool running(int number) { return rig_.board.timer(number).running(); }
    std::vector<int> litPanels();
    int dueDigit() const;

    const bool raw_;
    fake::Rig rig_;
    Mouse mouse_;
    Keys keys_;
    // Cues before this index have been checked already; checkCues moves it on, so each cue is
    // looked at once over the whole storm.
    std::size_t cuesSeen_ = 0;
    // Counts calls of check, so ticks count too, and a click that is delivered in full counts as
    // two.
    long long events_ = 0;
    // Set before the rules are called, so that a failure found before check names the event in
    // hand and not the one before it.
    const char* lastEvent_ = "start-up";
};

void Storm::run(EventReader& in) {
    std::uint8_t code = 0;
    while (in.byte(code)) {
        // The remainder maps every byte value to a real event, so no input is refused and
        // Op::Count itself cannot come up. An event whose operand bytes are missing ends the storm
        // undelivered.
        const auto op = static_cast<Op>(code % static_cast<int>(Op::Count));
        std::uint8_t a = 0;
        std::uint16_t w = 0, h = 0;
        switch (op) {
            case Op::Advance:
                if (!in.byte(a)) return;
                advance(a);
                break;
            case Op::AdvanceLong:
                if (!in.byte(a)) return;
                // Steps of 25 ms reach 6375 ms with one byte, enough to cross whole phases; a byte
                // of 40 gives 1000 ms.
                advance(25LL * a);
                break;
            case Op::Tick:
                if (!in.byte(a)) return;
                tick(TimerNumbers[a % TimerNumbers.size()]);
                break;
            case Op::Press:
                if (!in.byte(a)) return;
                press(decodePointer(a, raw_));
                break;
            case Op::Release:
                if (!in.byte(a)) return;
                release(decodePointer(a, raw_));
                break;
            case Op::Click:
                if (!in.byte(a)) return;
                // If the button is already down in an ordinary storm, this press is dropped, but
                // the release after it still lifts the button.
                press(decodePointer(a, raw_));
                release(decodePointer(a, raw_));
                break;
            case Op::NewGame:
                newGame();
                break;
            case Op::Resize:
                if (!in.word(w) || !in.word(h)) return;
                resize(decodeSide(w), decodeSide(h));
                break;
            case Op::PressDue:
                pressDue();
                break;
            case Op::PressWrong:
                if (!in.byte(a)) return;
                // The offset is 1, 2 or 3, never 0 or 4, so with four panels it cannot lead back
                // to the panel that is due.
                pressWrong(1 + a % 3);
                break;
            case Op::PlayRound:
                playRound();
                break;
            case Op::RunToTurn:
                runToTurn();
                break;
            case Op::KeyDown:
                if (!in.byte(a)) return;
                keyDown(a % PanelCount);
                break;
            case Op::KeyUp:
                if (!in.byte(a)) return;
                keyUp(a % PanelCount);
                break;
            case Op::Count:
                break;
        }
    }
}

// Whatever the storm left behind, the game goes on once the player lets go of
// everything: the player's turn comes, and a correct repetition makes the
// sequence one longer. No New Game is needed to get out of any state.
void Storm::finish() {
    // The 0 stands for all buttons that share bit 8. Raw storms never set mouse_.held, so this
    // loop does nothing for them.
    for (int button : {LeftButton, RightButton, MiddleButton, 0}) {
        if (mouse_.held & Mouse::bit(button)) release({mouse_.grab, button});
    }
    for (int panel = 0; panel < PanelCount; ++panel) {
        if (keys_.held & Keys::bit(panel)) keyUp(panel);
    }
    // Unpaired presses have no release of their own to come: the player lifts
    // whatever is still down.
    while (raw_ && !rig_.state().awaitingRelease.empty()) {
        // awaitingRelease holds positions counted from 1, hence the - 1: with "20" entered and 2
        // in front, panel 0 is released. checkEntered has made sure that such entries exist only
        // in the player's turn, when a release is taken.
        const GameState& s = rig_.state();
        deliverUp(s.entered[s.awaitingRelease.front() - 1] - '0', LeftButton);
    }
    runToTurn();
    // A copy, because the string in the state grows during the next playback. It already includes
    // the hidden last element that was drawn when the turn began.
    const std::string sequence = rig_.state().sequence;
    while (playersTurn()) {
        // The last element is hidden, so the turn has to end one digit short of the sequence; this
        // also keeps the loop from running on.
        if (rig_.state().entered.size() >= sequence.size()) fail("the turn does not end");
        pressDue();
    }
    if (!running(1)) fail("a correct repetition does not start the next playback");
    runToTurn();
    const std::string& now = rig_.state().sequence;
    // With "213" in the turn, the next turn must show "213" and one more digit: the element hidden
    // before has been played and a new one drawn.
    if (now.size() != sequence.size() + 1 || now.compare(0, sequence.size(), sequence) != 0) {
        fail("the next round does not add one element to " + sequence);
    }
}

// Finds the earliest tick due by the end, runs it, checks it, and searches afresh, since a tick
// may stop its timer, change its interval or start another. From a fresh game, 1200 ms pass
// through ticks at 500, 1000 and 1100 ms.
void Storm::advance(long long milliseconds) {
    const long long end = rig_.clock.now() + milliseconds;
    // One tick at a time, so that each is checked on its own.
    for (;;) {
        int next = 0;
        for (int number : TimerNumbers) {
            const fake::FakeTimer& t = rig_.board.timer(number);
            // A tick due exactly at the end still belongs to this advance. The strict comparison
            // below gives a tie to the lower timer number.
            if (t.running() && t.due() <= end &&
                (!next || t.due() < rig_.board.timer(next).due())) {
                next = number;
            }
        }
        if (!next) break;
        const Snapshot before = snapshot();
        lastEvent_ = "a tick on time";
        // checkTimers has refused two running timers, so stepping just to this due time brings no
        // tick of another timer along unchecked.
        rig_.clock.advanceTo(rig_.board.timer(next).due());
        checkAfterTick(next, before);
    }
    // Covers the stretch after the last tick, or all of it in the player's turn when no timer
    // runs.
    rig_.clock.advanceTo(end);
}

void Storm::tick(int number) {
    // A timer that was stopped never ticks again; one that runs may tick at any
    // moment, early or late, as a busy event loop delivers it.
    if (!running(number)) return;
    const Snapshot before = snapshot();
    lastEvent_ = "a tick out of time";
    // Fires the timer directly and leaves the clock where it is, so the tick can come long before
    // it is due.
    rig_.board.timer(number).fire();
    checkAfterTick(number, before);
}

void Storm::press(Pointer p) {
    if (raw_) {
        deliverDown(p.panel, p.button);
        return;
    }
    const int bit = Mouse::bit(p.button);
    if (mouse_.held & bit) return;
    // Only the first button down chooses the panel. With left down on panel 1, a right press aimed
    // at panel 3 goes to panel 1 as well.
    if (mouse_.held == 0) mouse_.grab = p.panel;
    // Recorded before delivery, because checkLitPanels accepts a lit panel in the turn only if
    // something holds it down.
    mouse_.held |= bit;
    deliverDown(mouse_.grab, p.button);
}

void Storm::release(Pointer p) {
    if (raw_) {
        deliverUp(p.panel, p.button);
        return;
    }
    const int bit = Mouse::bit(p.button);
    if (mouse_.held & bit) {
        // Cleared before delivery, because checkEntered demands that no press awaits its release
        // once nothing is down.
        mouse_.held &= ~bit;
        deliverUp(mouse_.grab, p.button);
    } else {
        // A release whose press went elsewhere, say to a menu that has closed.
        deliverUp(mouse_.held ? mouse_.grab : p.panel, p.button);
    }
}

void Storm::keyDown(int panel) {
    // A raw storm may send the same key down again and again; otherwise a repeat is dropped before
    // it reaches the rules.
    if (!raw_ && (keys_.held & Keys::bit(panel))) return;
    keys_.held |= Keys::bit(panel);
    deliverDown(panel, LeftButton);
}

void Storm::keyUp(int panel) {
    if (!raw_ && !(keys_.held & Keys::bit(panel))) return;
    keys_.held &= ~Keys::bit(panel);
    deliverUp(panel, LeftButton);
}

void Storm::deliverDown(int panel, int button) {
    const Snapshot before = snapshot();
    // The rules may act on a press only in the turn, with the left button and on a real panel. Any
    // other press must leave the whole snapshot as it was, down to the number of cues.
    const bool taken = playersTurn() && button == LeftButton && panel >= 0 && panel < PanelCount;
    lastEvent_ = "a press";
    rig_.game.pressPanel(panel, button);
    if (!taken && !(snapshot() == before)) fail("an ignored press changed the game");
    if (rig_.state().sequence != before.state.sequence) fail("a press changed the sequence");
    check("a press");
}

void Storm::deliverUp(int panel, int button) {
    const Snapshot before = snapshot();
    // Worked out before the call: the release itself can end the turn, and playersTurn would then
    // answer for the state after it.
    const bool taken = playersTurn() && button == LeftButton && panel >= 0 && panel < PanelCount;
    lastEvent_ = "a release";
    rig_.game.releasePanel(panel, button);
    if (!taken && !(snapshot() == before)) fail("an ignored release changed the game");
    // Even the release that completes a round adds nothing; the next element is drawn only when a
    // playback ends.
    if (rig_.state().sequence != before.state.sequence) fail("a release changed the sequence");
    check("a release");
}

// Leaves mouse_ and keys_ as they are, since the player may hold a button or key while the new
// game starts. Its release then reaches a game that never saw the press.
void Storm::newGame() {
    lastEvent_ = "New Game";
    rig_.game.newGame();
    const GameState& s = rig_.state();
    if (s.sequence.size() != 1 || !s.entered.empty() || s.playPosition != 1 || s.lit != 0 ||
        s.flashCount != 0) {
        fail("New Game did not start afresh");
    }
    if (!litPanels().empty()) fail("a panel stays lit into the new game");
    if (rig_.board.playbackTimer().interval() != FirstLightDelay)
        fail("New Game did not arm playback");
    check("New Game");
}

void Storm::resize(float width, float height) {
    const Snapshot before = snapshot();
    lastEvent_ = "a resize";
    rig_.board.resize(width, height);
    // The board has its new size before this call, as the layout is worked out from the client
    // area; checkLayout then compares the two.
    rig_.game.onResize();
    if (!(snapshot() == before)) fail("a resize changed more than sizes and positions");
    check("a resize");
}

void Storm::pressDue() {
    // Read once, before the press: the press adds to entered, and dueDigit would then name the
    // following element. If the left button is already down in an ordinary storm, the press is
    // dropped and the release only lifts it, so a call may enter nothing. That is why callers loop
    // on the state and do not count calls.
    const int digit = dueDigit();
    press({digit, LeftButton});
    release({digit, LeftButton});
}

void Storm::pressWrong(int offset) {
    // Wraps round the board: with 3 due and an offset of 2, panel 1 is pressed.
    const int digit = (dueDigit() + offset) % PanelCount;
    press({digit, LeftButton});
    release({digit, LeftButton});
}

void Storm::runToTurn() {
    // The longest way to the player's turn: a flash and its wait, then a new
    // game, or the playback of everything drawn.
    const long long length = static_cast<long long>(rig_.state().sequence.size());
    // With the times the game tests pin (10 ms by 15 ticks, 500 for the wait and the first light,
    // 500 lit, 100 dark), a sequence of 2 gets 150 + 500 + 1000 + 1800 = 3450 ms.
    const long long limit = FlashTick * FlashTicks + RestartDelay + 2 * FirstLightDelay +
                            (LitTime + DarkTime) * (length + 1);
    // The loop below goes in steps of DarkTime and may pass the start of the turn by less than one
    // step. That misses nothing, because the turn lasts until the player acts.
    const long long end = rig_.clock.now() + limit;
    while (!playersTurn() && rig_.clock.now() < end) advance(DarkTime);
    if (!playersTurn()) fail("the player's turn never came");
}

void Storm::playRound() {
    runToTurn();
    // Beyond a few dozen elements a round holds nothing new but its length.
    const std::size_t shown = rig_.state().sequence.size() - 1;
    if (shown > LongestPlayedRound) return;
    while (playersTurn() && rig_.state().entered.size() < shown) pressDue();
}

Snapshot Storm::snapshot() {
    Snapshot s;
    s.state = rig_.state();
    for (int i = 0; i < PanelCount; ++i) s.colours[i] = rig_.board.panel(i).colour();
    s.caption = rig_.board.label().text();
    // Place i belongs to TimerNumbers[i], so intervals[0] is that of timer 1.
    for (int i = 0; i < 3; ++i) s.intervals[i] = rig_.board.timer(TimerNumbers[i]).interval();
    s.cues = rig_.speaker.cues.size();
    return s;
}

std::vector<int> Storm::litPanels() {
    std::vector<int> lit;
    for (int i = 0; i < PanelCount; ++i) {
        // Only the exact lit colour counts; a panel with some third colour is left to
        // checkColours.
        if (rig_.board.panel(i).colour() == PanelLooks[i].lit) lit.push_back(i);
    }
    return lit;
}

int Storm::dueDigit() const {
    const GameState& s = rig_.state();
    // With "213" drawn and "2" entered this gives 1. When nothing is left to enter it falls back
    // to 0, a real panel, so the index stays inside the string.
    return s.entered.size() < s.sequence.size() ? s.sequence[s.entered.size()] - '0' : 0;
}

// The order counts: checkSequence refuses an empty sequence and digits off the board before later
// checks index by them, and checkPhase bounds playPosition before checkLitPanels reads the element
// at it.
void Storm::check(const char* after) {
    ++events_;
    lastEvent_ = after;
    checkColours();
    checkSequence();
    checkTimers();
    checkPhase();
    checkEntered();
    checkLitPanels();
    checkLayout();
    checkCues();
}

void Storm::checkColours() {
    const GameState& s = rig_.state();
    for (int i = 0; i < PanelCount; ++i) {
        if (s.colours[i][0] != PanelLooks[i].normal || s.colours[i][1] != PanelLooks[i].lit) {
            fail("the colours of panel " + std::to_string(i) + " changed");
        }
        const Colour c = rig_.board.panel(i).colour();
        if (c != s.colours[i][0] && c != s.colours[i][1]) {
            fail("panel " + std::to_string(i) + " shows neither its normal nor its lit colour");
        }
    }
}

void Storm::checkSequence() {
    const std::string& sequence = rig_.state().sequence;
    if (sequence.empty()) fail("the sequence is empty");
    for (char digit : sequence) {
        if (digit < '0' || digit > '3') fail("the sequence holds a digit off the board");
    }
}

void Storm::checkTimers() {
    int runningCount = 0;
    for (int number : TimerNumbers) runningCount += running(number) ? 1 : 0;
    if (runningCount > 1) fail("more than one timer runs");
    const int t1 = rig_.board.playbackTimer().interval();
    const int t2 = rig_.board.flashTimer().interval();
    const int t3 = rig_.board.restartTimer().interval();
    // An interval of 0 is accepted for each timer as the value of one that is not armed.
    if (t1 != 0 && t1 != FirstLightDelay && t1 != LitTime && t1 != DarkTime)
        fail("playbackTimer off beat");
    if (t2 != 0 && t2 != FlashTick) fail("flashTimer off beat");
    if (t3 != 0 && t3 != RestartDelay) fail("restartTimer off beat");
}

void Storm::checkPhase() {
    const GameState& s = rig_.state();
    const auto length = static_cast<std::int64_t>(s.sequence.size());
    const std::string caption = rig_.board.label().text();
    const std::int64_t round = roundOf(caption);
    // Counted from 1, and one past the end is legal: after the only element of a first round has
    // gone dark, playPosition is 2 until the closing tick.
    if (s.playPosition < 1 || s.playPosition > length + 1) fail("playPosition is off the sequence");
    if (s.lit != 0 && s.lit != 1) fail("lit is neither 0 nor 1");
    // The last tick of a flash sets the count back to 0, so FlashTicks itself is never seen from
    // outside.
    if (s.flashCount < 0 || s.flashCount >= FlashTicks) fail("flashCount out of range");
    // The label changes only at the first light. A playback of three elements is armed under
    // "Round: 2" and goes on under "Round: 3", so both are right while timer 1 runs.
    if (running(1) && round != length && round != length - 1) {
        fail("the label does not tell the round during playback");
    }
    if (running(2)) {
        if (caption != "WRONG") fail("the flash runs without WRONG");
        if (s.flashingPanel < 0 || s.flashingPanel >= PanelCount) {
            fail("flashingPanel names no panel");
        }
    }
    if (running(3) && (caption != "WRONG" || s.flashCount != 0))
        fail("the wait is not after a flash");
    if (playersTurn()) {
        // The turn starts with one hidden element drawn on top of at least one shown, hence two or
        // more in the sequence and a label one below its length.
        if (s.lit != 0 || s.playPosition != 1 || length < 2) fail("the turn began mid-playback");
        if (round != length - 1) fail("the label does not tell the round in the turn");
    }
}

void Storm::checkEntered() {
    const GameState& s = rig_.state();
    const std::size_t k = s.entered.size();
    // The hidden last element can never be entered: with three in the sequence, entered holds two
    // digits at most.
    if (k + 1 > s.sequence.size()) fail("entered holds more than was shown");
    std::vector<bool> awaiting(k, false);
    for (std::size_t position : s.awaitingRelease) {
        // The range tests come first and protect the index. The last test catches a position
        // listed twice.
        if (position < 1 || position > k || awaiting[position - 1]) {
            fail("a press awaits its release at no position of its own");
        }
        awaiting[position - 1] = true;
    }
    if (!s.awaitingRelease.empty() && !playersTurn())
        fail("a press awaits its release out of the turn");
    // What follows reasons from what the player holds down, which says nothing when presses and
    // releases need not pair.
    if (raw_) return;
    // Every release checks its own press, so only a press still held can be
    // wrong, until a wrong one's flash.
    if (!running(2) && !running(3)) {
        for (std::size_t i = 0; i < k; ++i) {
            if (!awaiting[i] && s.entered[i] != s.sequence[i]) {
                fail("entered holds a wrong digit that went unchecked");
            }
        }
    }
    if (playersTurn() && mouse_.held == 0 && keys_.held == 0 && !s.awaitingRelease.empty()) {
        fail("a press awaits a release with nothing down");
    }
}

void Storm::checkLitPanels() {
    const GameState& s = rig_.state();
    const std::vector<int> lit = litPanels();
    if (s.lit == 1) {
        const int d = s.sequence[s.playPosition - 1] - '0';
        // Compares the whole list, so a second lit panel fails as well as a wrong one.
        if (lit != std::vector<int>{d}) fail("playback lights another panel than its own");
    } else if (running(1) && s.playPosition > 1 && !lit.empty()) {
        fail("a panel stays lit between elements");
    }
    if (raw_) return;
    // Stricter than the branch above, as it also covers the time before the first light, when
    // playPosition is still 1.
    if (running(1) && s.lit == 0 && !lit.empty()) fail("a panel lit in the dark of playback");
    // No lit panel at all is fine here, since the flash switches between the lit and the normal
    // colour.
    if (running(2) && !lit.empty() && lit[0] != static_cast<int>(s.flashingPanel)) {
        fail("the flash lights another panel than the expected one");
    }
    if (running(3) && !lit.empty()) fail("a panel lit in the wait before the new game");
    for (int panel : lit) {
        const bool byMouse = mouse_.held != 0 && panel == mouse_.grab;
        if (playersTurn() && !byMouse && !(keys_.held & Keys::bit(panel))) {
            fail("a panel lit in the turn with no press on it");
        }
    }
}

void Storm::checkLayout() {
    // The left edge of the first panel in the design is the margin used everywhere: at the edges
    // and between panels, three times in each direction.
    const double margin = design::Panels[0].left;
    const double w = rig_.board.clientWidth();
    const double h = rig_.board.clientHeight();
    // Two panels and three margins fill the width. With a margin of 20, a width of 200 gives 100 -
    // 30 = 70, and a width of 40 gives -10, which is raised to 3.
    const double side = std::max(w / 2 - 1.5 * margin, 3.0);
    const double high = std::max(h / 2 - 1.5 * margin, 3.0);
    const auto near = [](double actual, double wanted) {
        // The tolerance grows with the value, as floating-point steps do: about 0.05 at 49970, and
        // never under 0.000001.
        return std::isfinite(actual) && std::abs(actual - wanted) <= 1e-6 * std::max(1.0, wanted);
    };
    for (int i = 0; i < PanelCount; ++i) {
        const fake::FakePanel& p = rig_.board.panel(i);
        if (p.width() < 3 || p.height() < 3) fail("a panel below 3 pixels");
        // Panels run row by row: panel 2 is in column 0, row 1.
        const int column = i % 2;
        const int row = i / 2;
        if (!near(p.width(), side) || !near(p.height(), high) ||
            !near(p.left(), margin + column * (side + margin)) ||
            !near(p.top(), margin + row * (high + margin))) {
            fail("panel " + std::to_string(i) + " is off the grid");
        }
    }
    fake::FakeLabel& label = rig_.board.label();
    // On a client area smaller than the label this is negative, and still the right place.
    if (!near(label.left(), (w - label.width()) / 2) ||
        !near(label.top(), (h - label.height()) / 2)) {
        fail("the label is not centred");
    }
}

void Storm::checkCues() {
    const auto& cues = rig_.speaker.cues;
    for (; cuesSeen_ < cues.size(); ++cuesSeen_) {
        const std::string& name = cues[cuesSeen_].name;
        // A panel's cue is its digit and ".wav", as in "2.wav". The length is tested first, so the
        // characters read after it exist.
        if (name != WrongCue && !(name.size() == 5 && name[0] >= '0' && name[0] <= '3' &&
                                  name.compare(1, 4, ".wav") == 0)) {
            fail("an unknown cue: " + name);
        }
    }
}

void Storm::checkAfterTick(int number, const Snapshot& before) {
    const std::string& was = before.state.sequence;
    const std::string& now = rig_.state().sequence;
    const bool same = now == was;
    // "21" may become "213", but not "21" with two more digits or with an earlier one altered.
    const bool grown = now.size() == was.size() + 1 && now.compare(0, was.size(), was) == 0;
    // Only the length is tested, because the new game may draw the very digit the old one began
    // with.
    const bool fresh = now.size() == 1;
    if (number == 1 && !same && !grown) fail("playback changed the sequence other than by one");
    if (number == 2 && !same) fail("the flash changed the sequence");
    if (number == 3 && !fresh) fail("the wait did not end in a new game");
    check(number == 1   ? "a tick of playbackTimer"
          : number == 2 ? "a tick of flashTimer"
                        : "a tick of restartTimer");
}

void Storm::fail(const std::string& what) {
    const GameState& s = rig_.state();
    // The event number is that of the last check begun. A failure found before check therefore
    // still has the previous number, while lastEvent_ already names the new event.
    std::fprintf(
        stderr,
        "storm: %s, after %s (event %lld, %s mouse)\n"
        "  sequence %s  entered %s  playPosition %d  lit %d  flashCount %d  "
        "flashingPanel %d\n  playbackTimer %d  flashTimer %d  restartTimer %d  label \"%s\"  "
        "client %g x %g  time %lld ms\n",
        what.c_str(), lastEvent_, events_, raw_ ? "raw" : "real", s.sequence.c_str(),
        s.entered.c_str(), static_cast<int>(s.playPosition), static_cast<int>(s.lit), s.flashCount,
        s.flashingPanel, rig_.board.playbackTimer().interval(), rig_.board.flashTimer().interval(),
        rig_.board.restartTimer().interval(), rig_.board.label().text().c_str(),
        rig_.board.clientWidth(), rig_.board.clientHeight(), rig_.clock.now());
    std::abort();
}

}  // namespace

void runStorm(const std::uint8_t* data, std::size_t size) {
    EventReader in(data, size);
    std::uint8_t flags = 0;
    std::uint16_t seconds = 0;
    // An input shorter than these three bytes ends here, before any game is made.
    if (!in.byte(flags) || !in.word(seconds)) return;
    // Sixteen bits end at 65535 and a day has 86400 seconds, so the flag adds 65536 to reach the
    // rest. The remainder folds larger sums back: 65536 + 20864 gives 0.
    const int high = (flags & HighSecondsFlag) ? 0x10000 : 0;
    Storm storm((flags & RawMouseFlag) != 0, (seconds + high) % SecondsPerDay);
    storm.run(in);
    storm.finish();
}

}  // namespace quadrelle::fuzz
