// libFuzzer's entry: every input is one storm of events against the rules.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/storm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quadrelle::fuzz::runStorm(data, size);
    return 0;
}
