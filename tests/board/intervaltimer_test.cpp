// The game timer over QTimer: restart on every set, silence after 0.
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "board/intervaltimer.h"

using quadrelle::IntervalTimer;

class IntervalTimerTest : public QObject {
    Q_OBJECT

private slots:
    void ticksUntilStopped() {
        int ticks = 0;
        IntervalTimer timer([&] { ++ticks; });
        timer.setInterval(20);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 5000);
        timer.setInterval(0);
        const int atStop = ticks;
        QTest::qWait(100);
        QCOMPARE(ticks, atStop);
        QCOMPARE(timer.interval(), 0);
    }

    void settingTheSameValueRestartsTheCount() {
        QElapsedTimer clock;
        qint64 firstTick = -1;
        IntervalTimer timer([&] {
            if (firstTick < 0) firstTick = clock.elapsed();
        });
        clock.start();
        timer.setInterval(150);
        QTest::qWait(100);
        timer.setInterval(150);
        QTRY_VERIFY_WITH_TIMEOUT(firstTick >= 0, 5000);
        QVERIFY2(firstTick >= 245, qPrintable(QString::number(firstTick)));
    }

    void aTickAlreadyDueIsDroppedAfterZero() {
        int ticks = 0;
        IntervalTimer timer([&] { ++ticks; });
        timer.setInterval(5);
        // Let ticks fall due while the event loop is busy, then stop.
        QThread::msleep(60);
        timer.setInterval(0);
        QTest::qWait(60);
        QCOMPARE(ticks, 0);
    }

    void aHandlerSettingZeroGetsNoFurtherTick() {
        int ticks = 0;
        IntervalTimer* self = nullptr;
        IntervalTimer timer([&] {
            ++ticks;
            self->setInterval(0);
        });
        self = &timer;
        timer.setInterval(5);
        QTest::qWait(100);
        QCOMPARE(ticks, 1);
    }

    void negativeMeansStopped() {
        int ticks = 0;
        IntervalTimer timer([&] { ++ticks; });
        timer.setInterval(-10);
        QCOMPARE(timer.interval(), 0);
        QTest::qWait(50);
        QCOMPARE(ticks, 0);
    }
};

QTEST_MAIN(IntervalTimerTest)
#include "intervaltimer_test.moc"
