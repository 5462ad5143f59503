#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

namespace quadrelle {

// The keyboard's way onto the panels: the digits 1 to 4 press panels 0 to 3,
// in reading order, on the main row and on the keypad; so do the keys in the
// digits' places whatever they type, as on layouts whose main row needs Shift
// for its digits. A key going down is the panel's press with the left
// button's code, the same key coming up its release; auto-repeat adds
// nothing. Every other key is left to the window.
class PanelKeys : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // `clock` tells when an event without a time of its own came.
    explicit PanelKeys(QObject* parent = nullptr, Clock clock = std::chrono::steady_clock::now);

    // True when the event is one of the panels' keys, taken or passed over.
    bool press(const QKeyEvent& event);
    bool release(const QKeyEvent& event);
    // Ends the presses whose release will not come here, as when a menu
    // opens or the window loses the keyboard while a key is down.
    void releaseHeldKeys();

signals:
    void pressed(int index, int button);
    void released(int index, int button);

private:
    // A key as the keyboard knows it: by the place it sits in where the
    // platform tells it, by what it types otherwise. Shift going up while a
    // digit is down changes what it types, not its place.
    struct Key {
        quint32 place;
        int typed;
        bool operator==(const Key& other) const {
            return place != 0 ? place == other.place : typed == other.typed;
        }
    };
    struct HeldKey {
        Key key;
        int panel;
    };

    static Key keyOf(const QKeyEvent& event);
    static int panelOf(const QKeyEvent& event);
    std::vector<HeldKey>::iterator find(const Key& key);
    bool isUnflaggedRepeat(const Key& key, quint64 time) const;

    Clock clock_;
    std::vector<HeldKey> held_;
    // The last key to come up, when by its event's time and when it came.
    std::optional<Key> lastReleased_;
    quint64 releasedAt_ = 0;
    std::chrono::steady_clock::time_point releaseCame_;
};

}  // namespace quadrelle
