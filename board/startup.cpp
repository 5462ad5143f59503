#include "board/startup.h"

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

bool startsWith(const std::string& text, const char* start) {
    return text.rfind(start, 0) == 0;
}

// Qt's only fatal message while it starts is that no platform could be
// opened. Where Qt said why, the game says it in Qt's words.
void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::vector<QtNote> said;
        {
            const std::lock_guard lock(heldMutex);
            for (const HeldMessage& message : held) {
                said.push_back({message.category != nullptr ? message.category : "",
                                message.text.toStdString()});
            }
        }
        std::fputs(noPlatformMessage(said, text.toStdString()).c_str(), stderr);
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

std::string noPlatformMessage(const std::vector<QtNote>& said, const std::string& fatal) {
    // Qt tries the platforms asked for in turn. One whose plugin is not there,
    // or loads but cannot start for want of something other than a display,
    // is a fault of Qt's installation or of QT_QPA_PLATFORM, and Qt's words
    // for it are passed on; one that found no display to connect to says so
    // just before Qt reports that it could not be loaded.
    std::string problems;
    bool displayMissing = false;
    for (const QtNote& note : said) {
        if (startsWith(note.text, "could not connect to display") ||
            startsWith(note.text, "Failed to create wl_display")) {
            displayMissing = true;
            continue;
        }
        if (note.category != "qt.qpa.plugin") continue;
        const bool notFound = startsWith(note.text, "Could not find the Qt platform plugin");
        const bool notLoaded = startsWith(note.text, "Could not load the Qt platform plugin");
        if (notFound || (notLoaded && !displayMissing)) {
            problems += (problems.empty() ? "" : "; ") + note.text;
        }
        if (notFound || notLoaded) displayMissing = false;
    }
    // A plugin that stops the program itself gives its reason as the fatal
    // message, in place of Qt's own.
    const char* const qtsFatal = "This application failed to start because no Qt platform plugin";
    if (!startsWith(fatal, qtsFatal)) problems += (problems.empty() ? "" : "; ") + fatal;

    std::string line = "quadrelle: ";
    if (problems.empty()) {
        line += "no display to show the game on";
    } else {
        line += "no Qt platform plugin could be started: " + problems;
        // Qt's list of the plugins it has, as Qt words it.
        const std::size_t available = fatal.find("Available platform plugins are:");
        if (available != std::string::npos) {
            std::string plugins = fatal.substr(available);
            plugins = plugins.substr(0, plugins.find('\n'));
            line += "; " + plugins;
        }
    }
    line += " (" + described("DISPLAY") + ", " + described("WAYLAND_DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") != nullptr) line += ", " + described("QT_QPA_PLATFORM");
    return line + ")\n";
}

std::string missingCuesMessage(const std::filesystem::path& folder,
                               const std::vector<std::string>& names) {
    std::string missing;
    for (const std::string& name : names) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / name, error)) continue;
        missing += (missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty()) return {};
    return "quadrelle: sound files missing from " + folder.string() + ": " + missing +
           "; the game plays in silence\n";
}

}  // namespace quadrelle
