#include "board/qtruntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QTime>

namespace quadrelle {

int QtRuntime::secondsSinceMidnight() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

std::string QtRuntime::programDirectory() const {
    // The folder of the real program file, also when it was started through a link.
    return QCoreApplication::applicationDirPath().toStdString();
}

bool QtRuntime::setCurrentDirectory(const std::string& path) {
    return QDir::setCurrent(QString::fromStdString(path));
}

}  // namespace quadrelle
