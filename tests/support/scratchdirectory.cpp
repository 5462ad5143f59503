/*
 * Makes a uniquely named directory and deletes its whole tree on destruction, without throwing on
 * file system errors.
 */
#include "tests/support/scratchdirectory.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace quadrelle::testing {

ScratchDirectory::ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quadrelle-test.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    // mkdtemp has replaced the X's in `pattern` with the final name.
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace quadrelle::testing
