// The rules against the fake board: every timing to the millisecond.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/game.h"
#include "tests/fakes/fakeboard.h"

namespace quadrelle {
namespace {

using fake::ColourChange;
using fake::Cue;
using fake::Rig;

// Positions count from 1, as playPosition does: digitAt("213", 2) is 1. A position outside the
// text throws from at() and fails the test instead of reading past the end.
int digitAt(const std::string& text, std::size_t position) {
    return text.at(position - 1) - '0';
}

Colour normalOf(int panel) {
    return PanelLooks[panel].normal;
}
Colour litOf(int panel) {
    return PanelLooks[panel].lit;
}

// What the screen and the speaker should show for a playback armed at `armed`
// of the first n elements of `sequence`.
struct Playback {
    std::vector<ColourChange> colours;
    std::vector<Cue> cues;
    // The time of the closing tick, when the last dark pause is over and the player's turn begins.
    long long end;
};

// Builds the logs the fake board and speaker should hold, from the constants alone. Armed at 0
// with two elements: lit at 500 and 1100, dark at 1000 and 1600, end at 1700.
Playback expectedPlayback(const std::string& sequence, std::size_t n, long long armed) {
    Playback p;
    for (std::size_t j = 0; j < n; ++j) {
        const int d = sequence[j] - '0';
        const long long lit =
            armed + FirstLightDelay + static_cast<long long>(j) * (LitTime + DarkTime);
        p.colours.push_back({lit, d, litOf(d)});
        p.colours.push_back({lit + LitTime, d, normalOf(d)});
        p.cues.push_back({lit, std::to_string(d) + ".wav"});
    }
    p.end = armed + FirstLightDelay + static_cast<long long>(n) * (LitTime + DarkTime);
    return p;
}

// Keeps entries at the given time too. Callers pass one millisecond after an event to leave out
// what the event itself logged.
template <typename T>
std::vector<T> since(const std::vector<T>& log, long long time) {
    std::vector<T> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [time](const T& e) { return e.time >= time; });
    return out;
}

// Which panels show their lit colour.
std::vector<int> litPanels(Rig& rig) {
    std::vector<int> lit;
    for (int i = 0; i < PanelCount; ++i) {
        // Any colour but the normal one counts as lit, so an unexpected colour also makes a test
        // for dark panels fail.
        if (rig.board.panel(i).colour() != normalOf(i)) lit.push_back(i);
    }
    return lit;
}

TEST(StartUp, LeavesAOneElementGameArmed) {
    Rig rig;
    const GameState& s = rig.state();
    ASSERT_EQ(s.sequence.size(), 1u);
    EXPECT_GE(s.sequence[0], '0');
    EXPECT_LE(s.sequence[0], '3');
    EXPECT_EQ(s.entered, "");
    EXPECT_EQ(s.playPosition, 1);
    EXPECT_EQ(s.lit, 0);
    EXPECT_EQ(s.flashCount, 0);
    EXPECT_EQ(rig.board.label().text(), "Round: 1");
    EXPECT_EQ(rig.board.playbackTimer().interval(), 500);
    EXPECT_EQ(rig.board.flashTimer().interval(), 0);
    EXPECT_EQ(rig.board.restartTimer().interval(), 0);
    for (int i = 0; i < PanelCount; ++i) {
        EXPECT_EQ(s.colours[i][0], normalOf(i));
        EXPECT_EQ(s.colours[i][1], litOf(i));
    }
    EXPECT_TRUE(rig.speaker.cues.empty());
    // Laid out for the opening client area, label centred.
    EXPECT_FLOAT_EQ(rig.board.panel(3).left(), 82.5f + 40);
    EXPECT_FLOAT_EQ(rig.board.label().left(), (225 - rig.board.label().width()) / 2);
}

TEST(StartUp, TheDesignColourIsTheNormalColourInPlay) {
    Rig rig(0, false);
    constexpr Colour grey = 0x404040;
    for (int i = 0; i < PanelCount; ++i) rig.board.panel(i).setColour(grey);
    // Called by the test itself once the panels are grey, because start-up takes each panel's
    // present colour as its normal one. The grey must then come back when the light goes out at
    // 1000 ms.
    rig.game.startUp();
    const int d = digitAt(rig.state().sequence, 1);
    rig.clock.advanceTo(500);
    EXPECT_EQ(rig.board.panel(d).colour(), litOf(d));
    rig.clock.advanceTo(1000);
    EXPECT_EQ(rig.board.panel(d).colour(), grey);
}

TEST(StartUp, TheSameSeedGivesTheSameGame) {
    Rig a(45296), b(45296), c(45297);
    for (Rig* rig : {&a, &b, &c}) {
        // Twelve rounds make sequences of thirteen elements. The first element alone could be the
        // same for two different seeds, which would say nothing about them.
        for (int round = 0; round < 12; ++round) {
            rig->runToPlayersTurn();
            rig->repeatSequence();
        }
    }
    EXPECT_EQ(a.state().sequence, b.state().sequence);
    EXPECT_NE(a.state().sequence, c.state().sequence);
}

TEST(Playback, FirstRoundToTheMillisecond) {
    Rig rig;
    const std::string first = rig.state().sequence;
    const int d = digitAt(first, 1);

    // Each change is looked at one millisecond before it is due and then on time, so a tick that
    // is early or late by one shows.
    rig.clock.advanceTo(499);
    EXPECT_TRUE(litPanels(rig).empty());
    rig.clock.advanceTo(500);
    EXPECT_EQ(litPanels(rig), std::vector<int>{d});
    EXPECT_EQ(rig.speaker.cues, (std::vector<Cue>{{500, std::to_string(d) + ".wav"}}));
    rig.clock.advanceTo(999);
    EXPECT_EQ(litPanels(rig), std::vector<int>{d});
    rig.clock.advanceTo(1000);
    EXPECT_TRUE(litPanels(rig).empty());
    // One past the only element: playback has nothing left to light, but the dark pause still has
    // to run out.
    EXPECT_EQ(rig.state().playPosition, 2);
    rig.clock.advanceTo(1099);
    EXPECT_EQ(rig.state().sequence.size(), 1u);
    rig.clock.advanceTo(1100);
    // Playback over: a hidden element is drawn and the player's turn begins.
    EXPECT_TRUE(rig.playersTurn());
    ASSERT_EQ(rig.state().sequence.size(), 2u);
    EXPECT_EQ(rig.state().sequence[0], first[0]);
    EXPECT_EQ(rig.state().playPosition, 1);
    EXPECT_EQ(rig.state().lit, 0);
    EXPECT_EQ(rig.board.label().text(), "Round: 1");
    // The hidden element is drawn without a sound, or the player would hear what is coming.
    EXPECT_EQ(rig.speaker.cues.size(), 1u);
}

TEST(Playback, EveryRoundKeepsTheSameRhythmAndGrowsByOne) {
    Rig rig(3600 * 7 + 13);
    rig.runToPlayersTurn();
    // Each pass begins in the turn of the round before, with `round` elements drawn and all but
    // the last shown. Repeating those leads into the playback checked here.
    for (std::size_t round = 2; round <= 9; ++round) {
        const std::size_t cuesBefore = rig.speaker.cues.size();
        rig.repeatSequence();
        // The last correct release arms the next playback; the label stays until it starts.
        const long long armed = rig.clock.now();
        EXPECT_EQ(rig.board.playbackTimer().interval(), 500);
        EXPECT_EQ(rig.board.label().text(), "Round: " + std::to_string(round - 1));
        const std::string sequence = rig.state().sequence;
        ASSERT_EQ(sequence.size(), round);

        const Playback want = expectedPlayback(sequence, round, armed);
        rig.clock.advanceTo(want.end - 1);
        EXPECT_FALSE(rig.playersTurn());
        EXPECT_EQ(rig.board.label().text(), "Round: " + std::to_string(round));
        rig.clock.advanceTo(want.end);
        EXPECT_TRUE(rig.playersTurn());
        // Starts one millisecond after arming, so the colours of the player's own last click, made
        // at `armed`, stay out.
        EXPECT_EQ(since(rig.board.colourLog, armed + 1), want.colours) << "round " << round;
        // The repetition sounded round - 1 cues of its own before playback began; they are
        // skipped, two of them in round 3.
        const std::vector<Cue> heard(rig.speaker.cues.begin() + cuesBefore + round - 1,
                                     rig.speaker.cues.end());
        EXPECT_EQ(heard, want.cues) << "round " << round;
        EXPECT_EQ(rig.state().sequence.size(), round + 1);
        EXPECT_EQ(rig.state().sequence.substr(0, round), sequence);
    }
}

TEST(Playback, EachTickShowsOnlyThePanelItLights) {
    Rig rig;
    const int d = digitAt(rig.state().sequence, 1);
    const int other = (d + 1) % PanelCount;
    // Lit by hand, as if left over from something else; the first tick has to darken it while it
    // lights its own panel.
    rig.board.panel(other).setColour(litOf(other));
    rig.clock.advanceTo(500);
    EXPECT_EQ(litPanels(rig), std::vector<int>{d});
}

TEST(Playback, LabelAndLayoutOnEveryTickButTheLast) {
    Rig rig;
    // onResize is not called, so the panels keep their old places until a tick lays the board out.
    // Panel 0 is then 300 / 2 - 30 = 120 wide.
    rig.board.resize(300, 200);
    const int before = rig.board.arrangeCount;
    rig.clock.advanceTo(500);
    EXPECT_EQ(rig.board.arrangeCount, before + 1);
    EXPECT_FLOAT_EQ(rig.board.panel(0).width(), 120);
    rig.clock.advanceTo(1000);
    EXPECT_EQ(rig.board.arrangeCount, before + 2);
    // A marker the last tick must not overwrite: that tick opens the turn and leaves label and
    // layout alone.
    rig.board.label().setText("untouched");
    rig.clock.advanceTo(1100);
    EXPECT_EQ(rig.board.arrangeCount, before + 2);
    EXPECT_EQ(rig.board.label().text(), "untouched");
}

TEST(Playback, LabelIsCentredAgainWhenRoundsReachTwoDigits) {
    Rig rig(200);
    rig.runToPlayersTurn();
    // In the turn a sequence of ten has nine elements shown, so the label has reached "Round: 9"
    // when the loop ends.
    while (rig.state().sequence.size() < 10) {
        rig.repeatSequence();
        rig.runToPlayersTurn();
    }
    EXPECT_EQ(rig.board.label().text(), "Round: 9");
    const float nineLeft = rig.board.label().left();
    rig.repeatSequence();
    rig.clock.advance(500);
    EXPECT_EQ(rig.board.label().text(), "Round: 10");
    // "Round: 10" is one character wider, and a centred label moves left by half of that.
    EXPECT_FLOAT_EQ(rig.board.label().left(), nineLeft - fake::FakeLabel::CharWidth / 2);
}

// A panel other than the one due at the player's next press.
int wrongPanelFor(Rig& rig) {
    const int due = digitAt(rig.state().sequence, rig.state().entered.size() + 1);
    // Two further round the board of four is never the same panel: 3 due gives 1, 0 due gives 2.
    // It answers for the state at the call, so ask again after each press.
    return (due + 2) % PanelCount;
}

TEST(Input, PressLightsAndSoundsReleaseDarkens) {
    Rig rig;
    rig.runToPlayersTurn();
    const int d = digitAt(rig.state().sequence, 1);
    const long long t = rig.clock.now();
    rig.game.pressPanel(d, LeftButton);
    EXPECT_EQ(rig.speaker.cues.back(), (Cue{t, std::to_string(d) + ".wav"}));
    EXPECT_EQ(litPanels(rig), std::vector<int>{d});
    EXPECT_EQ(rig.state().entered, std::string(1, char('0' + d)));
    rig.game.releasePanel(d, LeftButton);
    EXPECT_TRUE(litPanels(rig).empty());
    // Only one element was shown, so this single release completes the round and arms the next
    // playback.
    EXPECT_EQ(rig.board.playbackTimer().interval(), 500);
}

TEST(Input, OnlyTheLeftButtonCounts) {
    for (int button : {RightButton, MiddleButton, 0, 8}) {
        Rig rig;
        rig.runToPlayersTurn();
        const auto cues = rig.speaker.cues.size();
        // A click is a press and a release; the log would show a panel that was lit by the one and
        // darkened by the other, which the colours afterwards would not.
        const auto changes = rig.board.colourLog.size();
        rig.click(digitAt(rig.state().sequence, 1), button);
        EXPECT_EQ(rig.speaker.cues.size(), cues) << button;
        EXPECT_EQ(rig.board.colourLog.size(), changes) << button;
        EXPECT_EQ(rig.state().entered, "") << button;
        EXPECT_TRUE(rig.playersTurn()) << button;
    }
}

TEST(Input, PressesBeforeThePlayersTurnAreIgnored) {
    // Before the first light, while lit, while dark between elements.
    for (long long at : {0, 499, 500, 999, 1000}) {
        // A new game for each moment, so that one refused press cannot affect the next case.
        Rig rig;
        rig.clock.advanceTo(at);
        const auto cues = rig.speaker.cues.size();
        const int d = digitAt(rig.state().sequence, 1);
        rig.game.pressPanel(d, LeftButton);
        EXPECT_EQ(rig.speaker.cues.size(), cues) << at;
        EXPECT_EQ(rig.state().entered, "") << at;
        // The release after playback only darkens the panel.
        rig.runToPlayersTurn();
        const std::string sequence = rig.state().sequence;
        // Lit by hand, because the refused press never lit it; otherwise the darkening by the
        // release could not be seen.
        rig.board.panel(d).setColour(litOf(d));
        rig.game.releasePanel(d, LeftButton);
        EXPECT_EQ(rig.board.panel(d).colour(), normalOf(d)) << at;
        // The release comes in the turn but its press did not, so it must not be judged: no digit
        // is missing or wrong on its account.
        EXPECT_TRUE(rig.playersTurn()) << at;
        EXPECT_EQ(rig.state().sequence, sequence) << at;
        EXPECT_EQ(rig.board.label().text(), "Round: 1") << at;
    }
}

TEST(Input, ACorrectPressThatIsNotTheLastChangesNothingMore) {
    Rig rig(5000);
    rig.runToPlayersTurn();
    rig.repeatSequence();
    rig.runToPlayersTurn();
    // Three drawn means two to repeat, so the first click below is right without being the last.
    ASSERT_EQ(rig.state().sequence.size(), 3u);
    rig.click(digitAt(rig.state().sequence, 1));
    EXPECT_TRUE(rig.playersTurn());
    EXPECT_EQ(rig.board.label().text(), "Round: 2");
    EXPECT_EQ(rig.state().entered.size(), 1u);
}

TEST(WrongPress, FlashesTheExpectedPanelThenStartsANewGame) {
    Rig rig(9000);
    rig.runToPlayersTurn();
    rig.repeatSequence();
    rig.runToPlayersTurn();
    const std::string sequence = rig.state().sequence;
    const int expected = digitAt(sequence, 1);
    const int pressed = wrongPanelFor(rig);

    const long long t = rig.clock.now();
    rig.game.pressPanel(pressed, LeftButton);
    // Sets press and release apart in time, so the cue of the panel at t and the wrong cue at r
    // can be told from each other: the judgement comes with the release.
    rig.clock.advance(30);
    rig.game.releasePanel(pressed, LeftButton);
    const long long r = rig.clock.now();
    EXPECT_EQ(rig.board.label().text(), "WRONG");
    EXPECT_FLOAT_EQ(rig.board.label().left(), (225 - 5 * fake::FakeLabel::CharWidth) / 2);
    EXPECT_EQ(rig.state().flashingPanel, expected);
    EXPECT_EQ(rig.board.flashTimer().interval(), 10);
    EXPECT_EQ(std::vector<Cue>(rig.speaker.cues.end() - 2, rig.speaker.cues.end()),
              (std::vector<Cue>{{t, std::string(CueNames[pressed])}, {r, WrongCue}}));

    // Lit after odd ticks, normal after even ones; the fifteenth lights and
    // darkens it in the same tick.
    std::vector<ColourChange> flash;
    // Ticks come 10 ms apart, so the fifteenth falls at r + 150. Being odd it lights the panel,
    // and the extra entry after the loop darkens it at the same time.
    for (int tick = 1; tick <= 15; ++tick) {
        const bool lit = tick % 2 == 1;
        flash.push_back({r + 10 * tick, expected, lit ? litOf(expected) : normalOf(expected)});
    }
    flash.push_back({r + 150, expected, normalOf(expected)});
    rig.clock.advanceTo(r + 150);
    EXPECT_EQ(since(rig.board.colourLog, r + 1), flash);
    EXPECT_EQ(rig.board.flashTimer().interval(), 0);
    EXPECT_EQ(rig.state().flashCount, 0);
    EXPECT_EQ(rig.board.restartTimer().interval(), 500);
    EXPECT_EQ(rig.board.label().text(), "WRONG");

    // Presses stay refused through the flash and the wait.
    for (long long at : {r + 5, r + 149, r + 151, r + 649}) {
        if (at > rig.clock.now()) rig.clock.advanceTo(at);
        rig.click(expected);
        EXPECT_EQ(rig.state().entered, std::string(1, char('0' + pressed)));
    }
    // 150 ms of flash and 500 ms of wait make 650; another 500 to the first light of the new game
    // make 1150.
    rig.clock.advanceTo(r + 650);
    EXPECT_EQ(rig.board.label().text(), "Round: 1");
    EXPECT_EQ(rig.state().sequence.size(), 1u);
    EXPECT_EQ(rig.state().entered, "");
    EXPECT_EQ(rig.board.restartTimer().interval(), 0);
    EXPECT_EQ(rig.board.playbackTimer().interval(), 500);
    const int next = digitAt(rig.state().sequence, 1);
    rig.clock.advanceTo(r + 1149);
    EXPECT_TRUE(litPanels(rig).empty());
    rig.clock.advanceTo(r + 1150);
    EXPECT_EQ(litPanels(rig), std::vector<int>{next});
}

TEST(WrongPress, OnlyTheLastDigitIsChecked) {
    Rig rig(777);
    // Ends with four elements drawn, three of which are due, so the wrong second press below is
    // not the last one of the turn either.
    while (rig.state().sequence.size() < 4) {
        rig.runToPlayersTurn();
        rig.repeatSequence();
    }
    rig.runToPlayersTurn();
    rig.click(digitAt(rig.state().sequence, 1));
    // Asked after the first correct click, so it avoids the panel due second. The flash has to
    // name that second element at once, without waiting for a third press.
    const int wrong = wrongPanelFor(rig);
    rig.click(wrong);
    EXPECT_EQ(rig.board.label().text(), "WRONG");
    EXPECT_EQ(rig.state().flashingPanel, digitAt(rig.state().sequence, 2));
}

// Presses at once: keys held together, a key with the mouse on the same or
// another panel, a fast player's roll-over. Each press enters its own digit
// and is checked by its own release, and the turn always ends.
struct Chord {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    // Also the number of elements due in the turn under test: round 2 expects two presses.
    std::size_t round;
    // a, b and c are the panels due first, second and third, x the fourth:
    // "a+" is a's press, "a-" its release, "x*" x's press during the playback
    // before the turn.
    const char* moves;
    // The panels whose presses were taken, in order, by their cues.
    const char* sounded;
    // "next": the next playback is armed; "turn": the turn goes on; or the
    // panel that flashes after "WRONG".
    const char* outcome;
};

// GoogleTest finds this by its name and prints the moves when a case fails, instead of the raw
// bytes of the struct.
void PrintTo(const Chord& chord, std::ostream* out) {
    *out << chord.moves;
}

class PressesAtOnce : public testing::TestWithParam<Chord> {};

// A seed whose first three elements are three different panels.
std::uint32_t seedWithDistinctStart() {
    // Three draws out of four panels are all different in 24 of 64 cases, so a few seeds are
    // enough. The letters in a chord need this: with a equal to b, a wrong order would pass as
    // right.
    for (std::uint32_t seed = 1;; ++seed) {
        Random random;
        random.seed(seed);
        int d[3];
        for (int& digit : d) digit = Random::digitFrom(random.next());
        if (d[0] != d[1] && d[1] != d[2] && d[0] != d[2]) return seed;
    }
}

TEST_P(PressesAtOnce, EachPressIsCheckedByItsOwnRelease) {
    const Chord& chord = GetParam();
    Rig rig(seedWithDistinctStart());
    Random random;
    // Draws the elements again from the rig's own seed. They cannot be read from the state, as a
    // first round has drawn only two of the three. This relies on the game taking one value per
    // element, in order.
    random.seed(rig.runtime.seed);
    std::array<int, 4> panels{};
    for (int i = 0; i < 3; ++i) panels[i] = Random::digitFrom(random.next());
    // The panels 0 to 3 add up to 6, so what is missing is the fourth: 2, 0 and 3 leave 1.
    panels[3] = 6 - panels[0] - panels[1] - panels[2];
    const auto panelOf = [&panels](char letter) {
        return panels.at(letter == 'x' ? 3 : letter - 'a');
    };

    const std::string moves = chord.moves;
    for (std::size_t round = 1;; ++round) {
        if (round == chord.round) {
            // A move takes three characters with its space. The last has no space after it, which
            // is why the bound asks only for i + 1.
            for (std::size_t i = 0; i + 1 < moves.size(); i += 3) {
                // These go down right after the playback has been armed and before its first
                // light, so the game has to refuse them.
                if (moves[i + 1] == '*') rig.game.pressPanel(panelOf(moves[i]), LeftButton);
            }
        }
        rig.runToPlayersTurn();
        // Leaves the rig at the very start of the chosen turn, with nothing entered yet.
        if (round == chord.round) break;
        rig.repeatSequence();
    }

    const auto cuesBefore = rig.speaker.cues.size();
    // One flag for each panel, not a count: for a panel pressed twice, the first release already
    // requires it to be dark, as in KeyAndMouseOnOnePanel.
    std::array<bool, PanelCount> down{};
    for (std::size_t i = 0; i + 1 < moves.size(); i += 3) {
        const int panel = panelOf(moves[i]);
        if (moves[i + 1] == '+') {
            rig.game.pressPanel(panel, LeftButton);
            down[panel] = true;
        } else if (moves[i + 1] == '-') {
            rig.game.releasePanel(panel, LeftButton);
            down[panel] = false;
        }
        for (int p = 0; p < PanelCount; ++p) {
            // Panels that are down are not examined, because a press beyond the number due is
            // refused and may leave its panel dark.
            if (!down[p]) {
                EXPECT_EQ(rig.board.panel(p).colour(), normalOf(p))
                    << "after " << moves.substr(0, i + 2);
            }
        }
    }

    std::string sounded;
    for (auto c = rig.speaker.cues.begin() + long(cuesBefore); c != rig.speaker.cues.end(); ++c) {
        // The wrong cue belongs to no panel; the outcome below looks at it.
        if (c->name == WrongCue) continue;
        // Turns the digit of the cue back into the letter of the chord: the place in panels, with
        // 3 standing for x.
        const auto at = std::find(panels.begin(), panels.end(), c->name[0] - '0') - panels.begin();
        sounded += at == 3 ? 'x' : static_cast<char>('a' + at);
    }
    EXPECT_EQ(sounded, chord.sounded);

    const std::string outcome = chord.outcome;
    const std::string round = "Round: " + std::to_string(chord.round);
    if (outcome == "next") {
        // Still the finished round, since the label changes only at the first light of the next
        // one.
        EXPECT_EQ(rig.board.label().text(), round);
        EXPECT_EQ(rig.board.playbackTimer().interval(), FirstLightDelay);
        EXPECT_TRUE(litPanels(rig).empty());
    } else if (outcome == "turn") {
        EXPECT_TRUE(rig.playersTurn());
        EXPECT_EQ(rig.board.label().text(), round);
    } else {
        EXPECT_EQ(rig.board.label().text(), "WRONG");
        EXPECT_EQ(rig.state().flashingPanel, panelOf(outcome[0]));
        EXPECT_EQ(rig.board.flashTimer().interval(), FlashTick);
        EXPECT_EQ(rig.speaker.cues.back().name, WrongCue);
        // The clock has stood still since the turn began, so the first tick of the flash is yet to
        // come and all panels are dark.
        EXPECT_TRUE(litPanels(rig).empty());
    }
}

// Each press takes the next position in the turn, and its own release judges it there. In "a+ x+
// a- x-" with two due, x stands second where b belongs: a's release finds nothing wrong, x's
// brings "WRONG" and b flashes. With "x+ b+ b-" the wrong x is still down, so the turn goes on.
INSTANTIATE_TEST_SUITE_P(
    Rules, PressesAtOnce,
    testing::Values(
        // One element due: a second press held with it is one too many.
        Chord{"TwoKeysDueFirst", 1, "a+ x+ x- a-", "a", "next"},
        Chord{"TwoKeysDueFirstReleasedFirst", 1, "a+ x+ a- x-", "a", "next"},
        Chord{"TwoKeysWrongFirst", 1, "x+ a+ a- x-", "x", "a"},
        Chord{"ThreeKeys", 1, "a+ b+ x+ x- b- a-", "a", "next"},
        Chord{"ThreeKeysWrongFirst", 1, "b+ a+ x+ a- x- b-", "b", "a"},
        // Two due.
        Chord{"RollOverRight", 2, "a+ b+ a- b-", "ab", "next"},
        Chord{"RollOverRightLastUpFirst", 2, "a+ b+ b- a-", "ab", "next"},
        Chord{"FirstStillHeld", 2, "a+ b+ b-", "ab", "turn"},
        Chord{"RollOverWrong", 2, "a+ x+ a- x-", "ax", "b"},
        Chord{"WrongFirstHeldWhileTheSecondIsRight", 2, "x+ b+ b- x-", "xb", "a"},
        Chord{"WrongFirstStillHeld", 2, "x+ b+ b-", "xb", "turn"},
        Chord{"KeyAndMouseOnOnePanel", 2, "a+ a+ a- a-", "aa", "b"},
        Chord{"ThreeKeysTwoDue", 2, "a+ b+ x+ x- a- b-", "ab", "next"},
        // Three due, all held at once and let go in any order.
        Chord{"ThreeRolled", 3, "a+ b+ c+ c- b- a-", "abc", "next"},
        Chord{"ThreeHeldTwoUp", 3, "a+ b+ c+ a- c-", "abc", "turn"},
        Chord{"ThreeHeldMiddleWrong", 3, "a+ x+ c+ c- a- x-", "axc", "b"},
        // A key that went down during playback: its release in the turn is no
        // press of the turn's.
        Chord{"HeldFromPlayback", 1, "x* x- a+ a-", "a", "next"},
        Chord{"HeldFromPlaybackOverAPress", 2, "x* a+ x- b+ a- b-", "ab", "next"}),
    [](const testing::TestParamInfo<Chord>& info) { return std::string(info.param.name); });

TEST(WrongPress, AResizeDuringTheFlashMovesOnlyThePanels) {
    Rig rig;
    rig.runToPlayersTurn();
    rig.click(wrongPanelFor(rig));
    const long long r = rig.clock.now();
    // Both rigs start from the same default, so their colour logs can be compared entry by entry.
    Rig still;  // the same game, left alone
    still.runToPlayersTurn();
    still.click(wrongPanelFor(still));
    // One resize in every millisecond of the flash, from 107 by 895 to 1150 by 150, so that some
    // fall right beside each tick.
    for (int step = 1; step <= 150; ++step) {
        rig.board.resize(static_cast<float>(100 + 7 * step), static_cast<float>(900 - 5 * step));
        rig.game.onResize();
        rig.clock.advanceTo(r + step);
        still.clock.advanceTo(r + step);
        EXPECT_EQ(rig.board.colourLog, still.board.colourLog);
    }
    EXPECT_EQ(rig.board.restartTimer().interval(), 500);
    // A margin of 20 on either side of panel 0, at whatever width the last resize gave it.
    EXPECT_FLOAT_EQ(rig.board.panel(1).left(), rig.board.panel(0).width() + 40);
}

// New Game from the menu, in every phase: it always starts one clean game
// whose only element lights 500 ms later, and nothing of the old one follows.
struct Phase {
    const char* name;
    // Brings a fresh rig to the phase and returns there, without calling newGame itself.
    std::function<void(Rig&)> reach;
};

class NewGameInPhase : public testing::TestWithParam<Phase> {};

TEST_P(NewGameInPhase, StartsOneCleanGame) {
    Rig rig(31337);
    GetParam().reach(rig);
    rig.game.newGame();
    const long long t = rig.clock.now();
    const GameState& s = rig.state();
    ASSERT_EQ(s.sequence.size(), 1u);
    const int d = digitAt(s.sequence, 1);
    EXPECT_EQ(s.entered, "");
    EXPECT_EQ(s.lit, 0);
    EXPECT_EQ(s.flashCount, 0);
    EXPECT_TRUE(litPanels(rig).empty());
    EXPECT_EQ(rig.board.label().text(), "Round: 1");
    EXPECT_EQ(rig.board.playbackTimer().interval(), 500);
    EXPECT_EQ(rig.board.flashTimer().interval(), 0);
    EXPECT_EQ(rig.board.restartTimer().interval(), 0);

    // Counted after New Game, so the old game's cues are out of the comparison, but any it still
    // sounded later would be in it.
    const auto cues = rig.speaker.cues.size();
    const Playback want = expectedPlayback(s.sequence, 1, t);
    rig.clock.advanceTo(want.end);
    // From t + 1 on, because New Game may darken panels of the old game at t itself.
    EXPECT_EQ(since(rig.board.colourLog, t + 1), want.colours);
    EXPECT_EQ(std::vector<Cue>(rig.speaker.cues.begin() + cues, rig.speaker.cues.end()), want.cues);
    EXPECT_TRUE(rig.playersTurn());
    // Nothing of the old game comes back later.
    rig.clock.advance(5000);
    // A flash or wait left running would have come to its end within 650 ms and begun another
    // game. After five seconds there are still just the element shown and the hidden one.
    EXPECT_EQ(rig.state().sequence.size(), 2u);
    EXPECT_EQ(rig.state().sequence[0], char('0' + d));
    EXPECT_TRUE(litPanels(rig).empty());
    EXPECT_EQ(rig.board.label().text(), "Round: 1");
}

// Stops at the moment of the wrong release: the flash is armed, but none of its ticks has come.
void toWrongPress(Rig& rig) {
    rig.runToPlayersTurn();
    rig.click(wrongPanelFor(rig));
}

// The times fall inside their phases: 200 before the light at 500, 700 before the dark at 1000,
// 1050 before the turn at 1100. After a wrong press, 75 is halfway through the 150 ms flash, and
// 400 lies in the wait that ends at 650. The case in the turn has one of two digits entered, so
// there is something to clear.
INSTANTIATE_TEST_SUITE_P(
    AllPhases, NewGameInPhase,
    testing::Values(Phase{"BeforeTheFirstLight", [](Rig& r) { r.clock.advanceTo(200); }},
                    Phase{"WhileLit", [](Rig& r) { r.clock.advanceTo(700); }},
                    Phase{"WhileDark", [](Rig& r) { r.clock.advanceTo(1050); }},
                    Phase{"InThePlayersTurn",
                          [](Rig& r) {
                              r.runToPlayersTurn();
                              r.repeatSequence();
                              r.runToPlayersTurn();
                              r.click(digitAt(r.state().sequence, 1));
                          }},
                    Phase{"DuringTheFlash",
                          [](Rig& r) {
                              toWrongPress(r);
                              r.clock.advance(75);
                          }},
                    Phase{"DuringTheWait",
                          [](Rig& r) {
                              toWrongPress(r);
                              r.clock.advance(400);
                          }}),
    [](const testing::TestParamInfo<Phase>& info) { return std::string(info.param.name); });

TEST(Release, WithNoPressInThisTurnOnlyDarkensThePanel) {
    Rig rig;
    rig.runToPlayersTurn();
    rig.game.releasePanel(2, LeftButton);
    EXPECT_TRUE(rig.playersTurn());
    EXPECT_EQ(rig.board.label().text(), "Round: 1");
    // The one cue is that of playback; a release makes no sound.
    EXPECT_TRUE(rig.speaker.cues.size() == 1u);
}

struct Size {
    float width, height;
    // The width and the height of a panel; all four share them.
    float panel, panelHigh;
    std::array<std::array<float, 2>, 4> places;  // left, top
};

class ArrangeBoardAt : public testing::TestWithParam<Size> {};

TEST_P(ArrangeBoardAt, FillsTheClientAreaWithEqualMargins) {
    const Size& want = GetParam();
    Rig rig;
    rig.board.resize(want.width, want.height);
    // Needed after the resize, which only changes the client area, to have the panels placed anew.
    rig.game.onResize();
    for (int i = 0; i < PanelCount; ++i) {
        const auto& p = rig.board.panel(i);
        EXPECT_FLOAT_EQ(p.width(), want.panel) << i;
        EXPECT_FLOAT_EQ(p.height(), want.panelHigh) << i;
        EXPECT_FLOAT_EQ(p.left(), want.places[i][0]) << i;
        EXPECT_FLOAT_EQ(p.top(), want.places[i][1]) << i;
    }
    auto& label = rig.board.label();
    EXPECT_FLOAT_EQ(label.left(), (want.width - label.width()) / 2);
    EXPECT_FLOAT_EQ(label.top(), (want.height - label.height()) / 2);
}

// At 200 by 180 the panels are 100 - 30 = 70 wide and 90 - 30 = 60 high, so the second column
// starts at 20 + 70 + 20 = 110 and the second row at 100. At 40 by 40 and at 0 by 0 the sum is
// negative and the smallest size of 3 holds, which puts the second column at 43 even though it
// lies outside the client area.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ArrangeBoardAt,
    testing::Values(
        Size{200, 180, 70, 60, {{{20, 20}, {110, 20}, {20, 100}, {110, 100}}}},
        Size{40, 40, 3, 3, {{{20, 20}, {43, 20}, {20, 43}, {43, 43}}}},
        Size{0, 0, 3, 3, {{{20, 20}, {43, 20}, {20, 43}, {43, 43}}}},
        Size{225, 226, 82.5f, 83, {{{20, 20}, {122.5f, 20}, {20, 123}, {122.5f, 123}}}},
        Size{100000, 100000, 49970, 49970, {{{20, 20}, {50010, 20}, {20, 50010}, {50010, 50010}}}}),
    [](const testing::TestParamInfo<Size>& info) {
        // Whole numbers joined by an x, as in "225x226", since a test name may hold no point.
        return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
    });

TEST(Random, DigitsStayOnTheBoard) {
    EXPECT_EQ(Random::digitFrom(0.0f), 0);
    EXPECT_EQ(Random::digitFrom(0.2499999f), 0);
    EXPECT_EQ(Random::digitFrom(0.25f), 1);
    // The largest float below 1, the top of what next may return; each digit has a quarter of the
    // interval, and the border belongs to the upper one.
    EXPECT_EQ(Random::digitFrom(std::nextafter(1.0f, 0.0f)), 3);
    // Exactly 1 is outside what next returns, but it must still give a panel on the board and not
    // a fifth digit.
    EXPECT_EQ(Random::digitFrom(1.0f), 3);
}

TEST(Random, ValuesAreInTheUnitIntervalAndDigitsUniform) {
    Random random;
    random.seed(42);
    std::array<int, 4> counts{};
    constexpr int draws = 400000;
    for (int i = 0; i < draws; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ++counts[Random::digitFrom(r)];
    }
    // 100000 of each digit are expected and 4000 either way allowed, far more than chance would
    // move them by. The seed is fixed, so the counts are the same in every run.
    for (int count : counts) EXPECT_NEAR(count, draws / 4, draws / 100);
}

TEST(Random, ASeedGivesAFixedSequence) {
    // Pinned so that a game can be replayed from its seed on any machine.
    Random random;
    random.seed(1);
    std::string digits;
    for (int i = 0; i < 16; ++i) digits += char('0' + Random::digitFrom(random.next()));
    // Catches a change in the generator or in digitFrom that keeps the digits uniform and so
    // passes the test above, yet gives other games for the same seed.
    EXPECT_EQ(digits, "1323001300010112");
}

}  // namespace
}  // namespace quadrelle
