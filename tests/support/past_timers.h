#pragma once

#include <chrono>

#include <QTest>
#include <QTimer>

#include "support/patience.h"

namespace pos::test {

// How long a button's animated click (its answer to Enter) holds it down
// before it acts.
inline constexpr std::chrono::milliseconds kClickAnimation{100};

// Runs the loop until every timer started on it so far with a wait of at most
// `longest` has fired, however slow the machine: the loop fires its timers in
// the order they fall due, and a marker started now with twice that wait
// falls due after them all (a coarse timer may fire a twentieth of its wait
// late). False when the marker never fired.
inline bool waitPastTimers(std::chrono::milliseconds longest) {
    bool fired = false;
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&marker, &QTimer::timeout, [&fired] { fired = true; });
    marker.start(2 * longest);
    return QTest::qWaitFor([&fired] { return fired; }, kPatienceMs);
}

}  // namespace pos::test
