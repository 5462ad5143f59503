#include "board/startup.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <string_view>

#include "board/about.h"
#include "sound/cuefile.h"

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
// Said when there is no display, made before the application is.
std::string noDisplayLine;

// A translated text with %1, %2 and so on replaced by `values` byte for byte:
// a folder's name or a variable's value need not be valid text.
std::string filled(const QString& text, std::initializer_list<std::string_view> values) {
    const std::string pattern = text.toStdString();
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n =
            i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '1') : values.size();
        if (pattern[i] == '%' && n < values.size()) {
            out += values.begin()[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string described(const Language& language, const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') {
        return filled(language.translate("Startup", "%1 is not set"), {variable});
    }
    return filled(language.translate("Startup", "%1 is %2"), {variable, value});
}

// The variables that choose the display, and what they are.
std::string displayVariables(const Language& language) {
    std::string variables =
        described(language, "DISPLAY") + ", " + described(language, "WAYLAND_DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") != nullptr) {
        variables += ", " + described(language, "QT_QPA_PLATFORM");
    }
    return variables;
}

std::string describeNoDisplay(const Language& language) {
    return filled(language.translate("Startup", "quadrelle: no display to show the game on (%1)"),
                  {displayVariables(language)}) +
           "\n";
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
        // Qt's own words are English; where only the display was missing, the
        // player's language says so.
        const std::string line = noPlatformMessage(said, text.toStdString());
        const bool noDisplay = startsWith(line, "quadrelle: no display to show the game on");
        std::fputs((noDisplay ? noDisplayLine : line).c_str(), stderr);
        std::fflush(stderr);
        // Nothing half-made is torn down: the process ends here.
        _exit(1);
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

// A cue's name, as %1, with why it cannot be played.
QString namedWithFault(CueFault fault) {
    switch (fault) {
        case CueFault::NoFault:
            break;
        case CueFault::Missing:
            return QCoreApplication::translate("Startup", "%1 missing");
        case CueFault::Unreadable:
            return QCoreApplication::translate("Startup", "%1 unreadable");
        case CueFault::NotAFile:
            return QCoreApplication::translate("Startup", "%1 not a file");
        case CueFault::Empty:
            return QCoreApplication::translate("Startup", "%1 empty");
        case CueFault::TooLarge:
            return QCoreApplication::translate("Startup", "%1 larger than a cue may be");
        case CueFault::NotAWave:
            return QCoreApplication::translate("Startup", "%1 not a WAV file");
        case CueFault::TooLong:
            return QCoreApplication::translate("Startup", "%1 longer than a cue may be");
        case CueFault::NotASound:
            return QCoreApplication::translate("Startup", "%1 not a sound the game can read");
    }
    return QStringLiteral("%1");
}

// The game's name and version, and its command line: Qt's options and these.
void describe(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName("Quadrelle");
    QCoreApplication::setApplicationVersion(Version);
    parser.setApplicationDescription(gameSummary());
    parser.addHelpOption();
    parser.addVersionOption();
}

}  // namespace

void answerHelpOrVersion(int argc, char** argv, Language& language) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word(argv[i]);
        asked = asked || word == "-h" || word == "--help" || word == "-v" || word == "--version";
    }
    if (!asked) return;
    QCoreApplication app(argc, argv);
    language.install();
    QCommandLineParser parser;
    describe(parser);
    // Qt's own options, such as -platform, are no error here: they are read
    // when the game starts.
    (void)parser.parse(QCoreApplication::arguments());
    if (parser.isSet("version")) parser.showVersion();
    parser.showHelp(0);
}

void readCommandLine(const QApplication& app) {
    QCommandLineParser parser;
    describe(parser);
    parser.process(app);
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, Language& language) {
    noDisplayLine = describeNoDisplay(language);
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
    language.install();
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
    static const Language english(QLocale::c());
    return line + " (" + displayVariables(english) + ")\n";
}

std::string cueFilesMessage(const std::filesystem::path& folder,
                            const std::vector<std::string>& names) {
    // Between two cues named, as each language writes a list.
    const std::string between =
        QCoreApplication::translate("Startup", ", ", "between two cues named").toStdString();
    std::string faults;
    std::size_t silent = 0;
    for (const std::string& name : names) {
        const CueFault fault = cueFault(folder / name);
        if (fault == CueFault::NoFault) continue;
        faults += (faults.empty() ? "" : between) + filled(namedWithFault(fault), {name});
        ++silent;
    }
    if (silent == 0) return {};
    const QString line =
        silent == names.size()
            ? QCoreApplication::translate(
                  "Startup", "quadrelle: sound files in %1: %2; the game plays in silence")
            : QCoreApplication::translate(
                  "Startup", "quadrelle: sound files in %1: %2; those cues are silent");
    return filled(line, {folder.empty() ? "." : folder.string(), faults}) + "\n";
}

}  // namespace quadrelle
