// The game timer: restart on every set, silence after 0. Each case runs on
// the kernel's timer and again on the fallback a process out of file
// descriptors gets.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>

#include "board/intervaltimer.h"

using quadrelle::IntervalTimer;

namespace {

// A descriptor of its own, whatever the test runner left open.
int openSpare() {
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// While it lives, the process can open no file: its limit is the lowest
// descriptor still free, so every one below it is taken.
class OutOfFileDescriptors {
public:
    OutOfFileDescriptors() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = openSpare();
        close(lowestFree);
        rlimit none = saved_;
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~OutOfFileDescriptors() { setrlimit(RLIMIT_NOFILE, &saved_); }

    OutOfFileDescriptors(const OutOfFileDescriptors&) = delete;
    OutOfFileDescriptors& operator=(const OutOfFileDescriptors&) = delete;

private:
    rlimit saved_{};
};

std::unique_ptr<IntervalTimer> makeTimer(std::function<void()> onTick) {
    QFETCH_GLOBAL(bool, outOfFiles);
    if (!outOfFiles) return std::make_unique<IntervalTimer>(std::move(onTick));
    const OutOfFileDescriptors none;
    // Sure to be out for want of descriptors: the kernel gives no timer either.
    if (const int spare = openSpare(); spare >= 0 || errno != EMFILE) {
        if (spare >= 0) close(spare);
        return nullptr;
    }
    return std::make_unique<IntervalTimer>(std::move(onTick));
}

}  // namespace

class IntervalTimerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() {
        QTest::addColumn<bool>("outOfFiles");
        QTest::newRow("kernel timer") << false;
        QTest::newRow("out of file descriptors") << true;
    }

    void ticksUntilStopped() {
        int ticks = 0;
        const auto timer = makeTimer([&] { ++ticks; });
        QVERIFY(timer);
        timer->setInterval(20);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 5000);
        timer->setInterval(0);
        const int atStop = ticks;
        QTest::qWait(100);
        QCOMPARE(ticks, atStop);
        QCOMPARE(timer->interval(), 0);
    }

    void settingTheSameValueRestartsTheCount() {
        QElapsedTimer clock;
        qint64 firstTick = -1;
        const auto timer = makeTimer([&] {
            if (firstTick < 0) firstTick = clock.elapsed();
        });
        QVERIFY(timer);
        clock.start();
        timer->setInterval(150);
        QTest::qWait(100);
        timer->setInterval(150);
        QTRY_VERIFY_WITH_TIMEOUT(firstTick >= 0, 5000);
        QVERIFY2(firstTick >= 245, qPrintable(QString::number(firstTick)));
    }

    void aTickAlreadyDueIsDroppedAfterZero() {
        int ticks = 0;
        const auto timer = makeTimer([&] { ++ticks; });
        QVERIFY(timer);
        timer->setInterval(5);
        // Let ticks fall due while the event loop is busy, then stop.
        QThread::msleep(60);
        timer->setInterval(0);
        QTest::qWait(60);
        QCOMPARE(ticks, 0);
    }

    void aHandlerSettingZeroGetsNoFurtherTick() {
        int ticks = 0;
        IntervalTimer* self = nullptr;
        const auto timer = makeTimer([&] {
            ++ticks;
            self->setInterval(0);
        });
        QVERIFY(timer);
        self = timer.get();
        timer->setInterval(5);
        QTest::qWait(100);
        QCOMPARE(ticks, 1);
    }

    void negativeMeansStopped() {
        int ticks = 0;
        const auto timer = makeTimer([&] { ++ticks; });
        QVERIFY(timer);
        timer->setInterval(-10);
        QCOMPARE(timer->interval(), 0);
        QTest::qWait(50);
        QCOMPARE(ticks, 0);
    }
};

QTEST_MAIN(IntervalTimerTest)
#include "intervaltimer_test.moc"
