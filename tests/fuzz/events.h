// The events of a storm and how they are spelt in bytes: a header, then one
// operation byte per event followed by its arguments. Every byte string reads
// as some storm; what runs out at the end is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quadrelle::fuzz {

enum class Op : std::uint8_t {
    Advance,      // [ms]: the clock moves on 0 to 255 ms
    AdvanceLong,  // [n]: the clock moves on n x 25 ms
    Tick,         // [timer]: that timer ticks now, if it runs
    Press,        // [pointer]: a button goes down over a panel
    Release,      // [pointer]: a button comes up over a panel
    Click,        // [pointer]: both
    NewGame,      // File, New Game
    Resize,       // [w w h h]: the client area takes a new size
    PressDue,     // the player clicks the panel due next
    PressWrong,   // [k]: the player clicks a panel other than the one due next
    PlayRound,    // the clock runs to the player's turn and, up to round 32, all shown is clicked
                  // back
    RunToTurn,    // the clock runs to the player's turn
    KeyDown,      // [panel]: that panel's key goes down
    KeyUp,        // [panel]: that panel's key comes up
    Count
};

// The header: a byte of flags, then two bytes of the time of day the game is
// seeded with, in seconds; the flag HighSeconds adds 65536 to them.
inline constexpr std::uint8_t RawMouseFlag = 1;  // presses and releases as they come, unpaired
inline constexpr std::uint8_t HighSecondsFlag = 2;
inline constexpr int SecondsPerDay = 24 * 3600;

// A panel and a button, one byte: panel in bits 0 to 2, button in bits 3 to 5.
// With a real mouse only panels 0 to 3 can be under the pointer.
struct Pointer {
    int panel;
    int button;
};

Pointer decodePointer(std::uint8_t byte, bool raw);
std::uint8_t encodePointer(int panel, int button, bool raw = false);

// Client area sides, two bytes each: mostly ordinary sizes, often the edges.
float decodeSide(std::uint16_t value);
std::uint16_t encodeSide(float side);

class EventReader {
public:
    EventReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return pos_ >= size_; }
    // Bytes past the end read as absent: the caller stops.
    bool byte(std::uint8_t& out);
    bool word(std::uint16_t& out);

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Spells storms for the seed corpus.
class EventWriter {
public:
    EventWriter(std::uint8_t flags, int seconds);
    EventWriter& op(Op op);
    EventWriter& op(Op op, std::uint8_t argument);
    EventWriter& advance(int milliseconds);
    EventWriter& resize(float width, float height);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace quadrelle::fuzz
