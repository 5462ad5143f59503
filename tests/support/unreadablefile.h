// A file that the test cannot read, even as root: its mode allows no one to
// read it, and while the object lives, the calling thread sets aside the
// power of root to read past that (the capabilities DAC_OVERRIDE and
// DAC_READ_SEARCH). Threads started from that thread meanwhile inherit the
// loss; the calling thread gets the power back when the object goes, which
// must be on the same thread.
#pragma once

#include <filesystem>
#include <string>

namespace quadrelle::testing {

class UnreadableFile {
public:
    UnreadableFile(std::filesystem::path path, const std::string& contents);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // Whether opening the file for reading fails here, as it should; false
    // where the power to read it could not be set aside.
    bool Unreadable() const;

private:
    std::filesystem::path path_;
    bool overrideSetAside_ = false;
};

}  // namespace quadrelle::testing
