#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "game/host.h"

namespace quadrelle {

// A game timer over QTimer: 0 stops it, any other value restarts the count.
class IntervalTimer final : public QObject, public Timer {
    Q_OBJECT

public:
    explicit IntervalTimer(std::function<void()> onTick, QObject* parent = nullptr);

    int interval() const override { return interval_; }
    void setInterval(int milliseconds) override;

private:
    void tick();

    std::function<void()> onTick_;
    QTimer timer_;
    int interval_ = 0;
};

}  // namespace quadrelle
