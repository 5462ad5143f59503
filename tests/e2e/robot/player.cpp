#include "player.h"

#include <cstdio>
#include <string>

namespace quadrelle::robot {

namespace {

const char* const PanelNames[Panels] = {"red", "green", "blue", "yellow"};

std::string named(int panel) {
    return std::string("the ") + PanelNames[panel] + " panel";
}

// How a change was seen, for an error: when against `fromMs`, and within what.
std::string seen(const PanelEvent& event, double fromMs) {
    char text[96];
    std::snprintf(text, sizeof text, " (%s %.1f ms after, within %.1f ms)",
                  event.lit ? "lit" : "went dark", event.time - fromMs, event.uncertainty);
    return text;
}

}  // namespace

Player::Player(XScreen& screen, XInput& hands, PanelWatch& watch)
    : screen_(screen), hands_(hands), watch_(watch) {}

bool Player::screenshot(const std::string& path) {
    return savePng(screen_.capture(watch_.layout().window), path);
}

PanelEvent Player::expectEvent(double withinMs, const char* what) {
    const std::optional<PanelEvent> event = watch_.next(withinMs);
    if (!event) {
        throw PlayError("waited " + std::to_string(static_cast<int>(withinMs)) + " ms for " + what +
                        " in vain");
    }
    return *event;
}

void Player::expectStill(double quietMs, const char* what) {
    if (const std::optional<PanelEvent> event = watch_.next(quietMs)) {
        throw PlayError(named(event->panel) + (event->lit ? " lit" : " went dark") + " " + what);
    }
}

std::vector<int> Player::watchPlayback(int length, double firstWithinMs,
                                       const std::function<void(int)>& whileLit) {
    std::vector<int> shown;
    for (int i = 0; i < length; ++i) {
        // Generous waits: on a busy machine the game's timers may run late.
        const PanelEvent on = expectEvent(i == 0 ? firstWithinMs : 2000, "a playback light");
        if (!on.lit) throw PlayError(named(on.panel) + " went dark without having lit");
        // Half a second or more comes between the last light before and the
        // playback: a dark seen only with its first light was shown late.
        if (i == 0 && !lights_.empty() && lights_.back().darkAt == on.time) {
            throw PlayError(named(lights_.back().panel) +
                            " went dark only with the next playback's first light");
        }
        if (whileLit) whileLit(i);
        const PanelEvent off = expectEvent(2000, "a playback light to go dark");
        if (off.panel != on.panel || off.lit) {
            throw PlayError(named(off.panel) + " changed while " + named(on.panel) +
                            " was lit in the playback");
        }
        Light light{LightKind::Playback, on.panel, on.time, off.time};
        light.playback = playbacks_;
        lights_.push_back(light);
        shown.push_back(on.panel);
    }
    ++playbacks_;
    return shown;
}

Click Player::click(int panel, int button, double holdMs) {
    const Layout layout = watch_.layout();
    hands_.moveTo(layout.centreX(panel), layout.centreY(panel));
    // A taken press lights its panel at once; give the game a generous second.
    return press(
        panel, Hand::Mouse, [&](bool down) { return hands_.button(button, down); },
        button == LeftButton ? 1000 : holdMs, holdMs);
}

Click Player::type(int panel, double holdMs) {
    const std::string key = std::to_string(panel + 1);
    return press(
        panel, Hand::Keys, [&](bool down) { return hands_.key(key, down); }, 1000, holdMs);
}

Click Player::press(int panel, Hand hand, const std::function<double(bool)>& push, double answerMs,
                    double holdMs) {
    Click click;
    click.pressedAt = push(true);
    if (const std::optional<PanelEvent> event = watch_.next(answerMs)) {
        if (event->panel != panel || !event->lit) {
            push(false);
            throw PlayError(named(event->panel) + " changed when " + named(panel) + " was pressed" +
                            seen(*event, click.pressedAt));
        }
        click.litAt = event->time;
    }
    sleepUntil(click.pressedAt + holdMs);
    click.releasedAt = push(false);
    if (click.litAt) {
        const PanelEvent off = expectEvent(1000, "a pressed panel to go dark on release");
        if (off.panel != panel || off.lit) {
            throw PlayError(named(off.panel) + " changed when " + named(panel) + " was released" +
                            seen(off, click.releasedAt));
        }
        click.darkAt = off.time;
        Light light{LightKind::Press, panel, *click.litAt, off.time};
        light.pressedAt = click.pressedAt;
        light.releasedAt = click.releasedAt;
        light.hand = hand;
        lights_.push_back(light);
    }
    return click;
}

void Player::repeat(const std::vector<int>& panels, Hand hand) {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // The game's turn begins a tenth of a second after the last light goes
        // dark, later when the machine is busy: a press before it is ignored.
        for (int attempt = 0;; ++attempt) {
            const Click c = hand == Hand::Keys ? type(panels[i]) : click(panels[i]);
            if (c.litAt) break;
            if (i > 0 || attempt == 10) {
                throw PlayError(named(panels[i]) + " did not light when pressed in the turn" +
                                (hand == Hand::Keys ? " with its key" : ""));
            }
            ++refusedFirstPresses_;
            // A person lets go and presses again some time apart; a key
            // pressed again in the millisecond it came up is taken for the
            // keyboard's own repeat.
            sleepFor(50);
        }
        // A person's pace, so that each press's tone is heard on its own.
        sleepFor(150);
    }
}

WrongPress Player::pressWrong(int wrong, int expected, int& newGame, double holdMs, Hand hand) {
    WrongPress result;
    const Click c = hand == Hand::Keys ? type(wrong, holdMs) : click(wrong, LeftButton, holdMs);
    if (!c.darkAt) throw PlayError(named(wrong) + " did not light when pressed wrongly");
    result.releasedDarkAt = *c.darkAt;
    for (;;) {
        // The blinks come every hundredth of a second; a pause far longer ends them.
        const std::optional<PanelEvent> event = watch_.next(result.blinks == 0 ? 2000 : 300);
        if (!event) break;
        if (event->panel != expected) {
            throw PlayError(named(event->panel) + " changed while " + named(expected) +
                            " should blink");
        }
        if (event->lit) {
            if (++result.blinks == 1) result.firstBlinkLitAt = event->time;
            lights_.push_back(Light{LightKind::Flash, expected, event->time});
        } else {
            if (lights_.back().kind == LightKind::Flash) lights_.back().darkAt = event->time;
            result.lastBlinkDarkAt = event->time;
        }
    }
    if (result.blinks == 0) throw PlayError(named(expected) + " did not blink after a wrong press");
    if (watch_.shades()[expected] != Shade::Normal) {
        throw PlayError(named(expected) + " stayed lit after blinking");
    }
    const std::vector<int> shown = watchPlayback(1, 5000);
    newGame = shown.front();
    result.nextGameLitAt = lights_.back().litAt;
    return result;
}

}  // namespace quadrelle::robot
