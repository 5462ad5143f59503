// A storm: the rules on the fake board driven through any sequence of events,
// with what must hold whatever the player, the window system and the timers
// do checked after every event and every tick. A broken rule is described on
// stderr and the process aborts, so that the fuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quadrelle::fuzz {

void runStorm(const std::uint8_t* data, std::size_t size);

}  // namespace quadrelle::fuzz
