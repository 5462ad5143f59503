#pragma once

#include <QObject>
#include <vector>

class QKeyEvent;

namespace quadrelle {

// The keyboard's way onto the panels: the digits 1 to 4 press panels 0 to 3,
// in reading order, on the main row and on the keypad; so do the keys in the
// digits' places whatever they type, as on layouts whose main row needs Shift
// for its digits. A key going down is the panel's press with the left
// button's code, the same key coming up its release. A key that goes down
// again before it comes up is repeating, flagged so or not: that adds
// nothing. Every other key is left to the window.
//
// On X11 the keyboard's repeats must come as presses alone, which
// useDetectableAutoRepeat() asks of the server: a repeat's release would
// otherwise come first, and on a busy machine it can reach the window without
// the press that tells it apart, so the key would be let go while held.
class PanelKeys : public QObject {
    Q_OBJECT

public:
    explicit PanelKeys(QObject* parent = nullptr);

    // On X11, asks the server for repeats without releases, for every window
    // of the program; false where that is not to be had or not needed
    // (Wayland's repeats are made in the program and flagged).
    static bool useDetectableAutoRepeat();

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

    std::vector<HeldKey> held_;
};

}  // namespace quadrelle
