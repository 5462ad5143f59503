/*
 * Translates between fuzz input bytes and game events, in both directions. The decoders accept
 * every value, so any input means something, while the encoders and EventWriter build inputs from
 * chosen events. EventReader and EventWriter both put the high byte of a 16-bit value first. The
 * encoders must change together with the decoders, or written events read back as different ones.
 */
#include "tests/fuzz/events.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "game/host.h"

namespace quadrelle::fuzz {

namespace {

// Left most often; 0 is what a panel reports for a button it has no name for.
// Two buttons at once, or a code no panel reports, reach the rules only unpaired.
constexpr std::array<int, 8> Buttons{
    LeftButton, LeftButton, LeftButton, RightButton, MiddleButton, 0, LeftButton | RightButton, 8};

// The sizes where the layout changes its mind, and the largest a widget can be.
constexpr std::array<float, 9> EdgeSides{0, 1, 65, 66, 67, 225, 226, 100000, 16777215};

constexpr int RawPanelOffset = 2;  // raw panels run from -2 to 5

}  // namespace

// The low three bits pick the panel, the next three the button, and the top two are ignored. Byte
// 0x1D has panel bits 5 and button index 3, the right button: raw it is panel 3, otherwise panel
// 1. Without raw, the panel stays within 0 to 3 and combined or unknown buttons become 0.
Pointer decodePointer(std::uint8_t byte, bool raw) {
    const int panelBits = byte & 7;
    int button = Buttons[(byte >> 3) & 7];
    if (raw) return {panelBits - RawPanelOffset, button};
    if (button != LeftButton && button != RightButton && button != MiddleButton) button = 0;
    return {panelBits & 3, button};
}

std::uint8_t encodePointer(int panel, int button, bool raw) {
    const auto found = std::find(Buttons.begin(), Buttons.end(), button);
    // A button missing from the table is written as index 5, the entry holding 0.
    const int buttonBits = found == Buttons.end() ? 5 : static_cast<int>(found - Buttons.begin());
    const int panelBits = raw ? panel + RawPanelOffset : panel;
    return static_cast<std::uint8_t>((panelBits & 7) | buttonBits << 3);
}

// The top two bits choose the range: 0 to 255, 0 to 4095, an entry of EdgeSides, or multiples of 8
// up to 131064.
float decodeSide(std::uint16_t value) {
    const int low = value & 0x3FFF;
    switch (value >> 14) {
        case 0:
            return static_cast<float>(low & 0xFF);
        case 1:
            return static_cast<float>(low & 0xFFF);
        case 2:
            return EdgeSides[low % EdgeSides.size()];
        default:
            return static_cast<float>(low * 8);
    }
}

// Takes the first form that fits and drops any fraction. 5000 becomes 0xC271, as 5000 / 8 is 625,
// and reads back exactly; 5001 also comes back as 5000. Beyond 131064 a side is capped, unless it
// is an edge.
std::uint16_t encodeSide(float side) {
    const auto whole = static_cast<int>(side);
    if (whole <= 0xFF) return static_cast<std::uint16_t>(whole);
    if (whole <= 0xFFF) return static_cast<std::uint16_t>(1 << 14 | whole);
    // Looked up before the multiples of 8, which cannot reach 16777215.
    const auto edge = std::find(EdgeSides.begin(), EdgeSides.end(), side);
    if (edge != EdgeSides.end()) {
        return static_cast<std::uint16_t>(2 << 14 | std::distance(EdgeSides.begin(), edge));
    }
    return static_cast<std::uint16_t>(3 << 14 | std::min(whole / 8, 0x3FFF));
}

bool EventReader::byte(std::uint8_t& out) {
    if (pos_ >= size_) return false;
    out = data_[pos_++];
    return true;
}

// When only one byte is left it is used up, but out stays unchanged.
bool EventReader::word(std::uint16_t& out) {
    std::uint8_t high = 0, low = 0;
    if (!byte(high) || !byte(low)) return false;
    out = static_cast<std::uint16_t>(high << 8 | low);
    return true;
}

// Two bytes hold the low 16 bits of the seconds, and the flag stands for the bit above: 86399 is
// 0x1517F, written as the flag, 0x51 and 0x7F.
EventWriter::EventWriter(std::uint8_t flags, int seconds)
    : bytes_{static_cast<std::uint8_t>(seconds > 0xFFFF ? flags | HighSecondsFlag : flags),
             static_cast<std::uint8_t>(seconds >> 8), static_cast<std::uint8_t>(seconds)} {}

EventWriter& EventWriter::op(Op op) {
    bytes_.push_back(static_cast<std::uint8_t>(op));
    return *this;
}

EventWriter& EventWriter::op(Op op, std::uint8_t argument) {
    bytes_.push_back(static_cast<std::uint8_t>(op));
    bytes_.push_back(argument);
    return *this;
}

// Written as steps of 25 ms, at most 255 to an operation, then the rest in single milliseconds.
// 7010 becomes 255 steps (6375), 25 steps (625) and 10 ms. Zero writes nothing.
EventWriter& EventWriter::advance(int milliseconds) {
    while (milliseconds >= 25 * 255) {
        op(Op::AdvanceLong, 255);
        milliseconds -= 25 * 255;
    }
    if (milliseconds >= 25) {
        op(Op::AdvanceLong, static_cast<std::uint8_t>(milliseconds / 25));
        milliseconds %= 25;
    }
    if (milliseconds > 0) op(Op::Advance, static_cast<std::uint8_t>(milliseconds));
    return *this;
}

EventWriter& EventWriter::resize(float width, float height) {
    op(Op::Resize);
    for (float side : {width, height}) {
        const std::uint16_t v = encodeSide(side);
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes_.push_back(static_cast<std::uint8_t>(v));
    }
    return *this;
}

}  // namespace quadrelle::fuzz
