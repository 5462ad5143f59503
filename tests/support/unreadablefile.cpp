/*
 * Writes a file, clears its mode bits and drops two capabilities from the calling thread's
 * effective set; the destructor raises them again and removes the file.
 */
#include "tests/support/unreadablefile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>

namespace quadrelle::testing {

namespace {

// Both bits lie in the first 32-bit word of the capability sets, so only data[0] is touched.
constexpr unsigned ReadOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Capabilities belong to each thread; the system calls act on the caller's.
bool Capabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

UnreadableFile::UnreadableFile(std::filesystem::path path, const std::string& contents)
    : path_(std::move(path)) {
    // The temporary stream closes at the end of this statement, so the contents are written before
    // the mode changes.
    std::ofstream(path_, std::ios::binary)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    chmod(path_.c_str(), 0);
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (Capabilities(data) && (data[0].effective & ReadOverride) != 0) {
        // The permitted set is left as it is, which is what lets the destructor raise these bits
        // again.
        data[0].effective &= ~ReadOverride;
        overrideSetAside_ = SetCapabilities(data);
    }
}

UnreadableFile::~UnreadableFile() {
    if (overrideSetAside_) {
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (Capabilities(data)) {
            data[0].effective |= data[0].permitted & ReadOverride;
            SetCapabilities(data);
        }
    }
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

bool UnreadableFile::Unreadable() const {
    // Tries a real open, since the mode alone doesn't show whether the thread can override it.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    close(fd);
    return false;
}

}  // namespace quadrelle::testing
