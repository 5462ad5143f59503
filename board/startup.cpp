#include "board/startup.h"

#include "sound/cuefile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace quadrelle {

namespace {

// A message Qt gave while the application was being made. The context's
// strings are Qt's own literals and category names, which live as long as
// the program.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;

std::string described(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return std::string(variable) + " is not set";
    return std::string(variable) + " is " + value;
}

// Qt's only fatal message while it starts is that no platform could be
// opened: there is no display to show the game on.
void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::string line = "quadrelle: no display to show the game on (" + described("DISPLAY") +
                           ", " + described("WAYLAND_DISPLAY");
        if (std::getenv("QT_QPA_PLATFORM") != nullptr) line += ", " + described("QT_QPA_PLATFORM");
        line += ")\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Nothing half-made is torn down: the process ends here.
        _exit(1);
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        previous(message.type, context, message.text);
    }
    held.clear();
    return app;
}

std::string cueFilesMessage(const std::filesystem::path& folder,
                            const std::vector<std::string>& names) {
    std::string faults;
    std::size_t silent = 0;
    for (const std::string& name : names) {
        const std::string fault = cueFault(folder / name);
        if (fault.empty()) continue;
        faults += (faults.empty() ? "" : ", ") + name + " " + fault;
        ++silent;
    }
    if (silent == 0) return {};
    return "quadrelle: sound files in " + (folder.empty() ? "." : folder.string()) + ": " + faults +
           (silent == names.size() ? "; the game plays in silence\n" : "; those cues are silent\n");
}

}  // namespace quadrelle
