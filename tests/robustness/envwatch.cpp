// Preloaded into the game: writes each change to the environment, and the
// number of threads the process had when it was made, to the file named by
// QUADRELLE_ENV_LOG. glibc's getenv takes no lock, so a change made while
// another thread may be reading the environment can have that thread read
// freed memory.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Read once, while the process loads and has one thread.
const char* logPath = nullptr;

__attribute__((constructor)) void ReadLogPath() {
    logPath = std::getenv("QUADRELLE_ENV_LOG");
}

int Threads() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

// One line per change: the call, the variable's name and the thread count.
void Record(const char* call, const char* name) {
    if (logPath == nullptr) return;
    const int fd = open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const int nameLength = name ? static_cast<int>(std::strcspn(name, "=")) : 0;
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s %.*s threads=%d\n", call, nameLength,
                                     name ? name : "", Threads());
    if (length > 0) {
        const ssize_t written =
            write(fd, line, std::min(static_cast<std::size_t>(length), sizeof line - 1));
        static_cast<void>(written);
    }
    close(fd);
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int setenv(const char* name, const char* value, int overwrite) {
    Record("setenv", name);
    static const auto next = Next<int (*)(const char*, const char*, int)>("setenv");
    return next(name, value, overwrite);
}

int unsetenv(const char* name) {
    Record("unsetenv", name);
    static const auto next = Next<int (*)(const char*)>("unsetenv");
    return next(name);
}

int putenv(char* string) {
    Record("putenv", string);
    static const auto next = Next<int (*)(char*)>("putenv");
    return next(string);
}

int clearenv() {
    Record("clearenv", nullptr);
    static const auto next = Next<int (*)()>("clearenv");
    return next();
}

}  // extern "C"
