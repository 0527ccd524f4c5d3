#include "gui/ExitWait.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <atomic>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

bool waitAtExit(Clock& clock, const std::function<void()>& wait, std::chrono::milliseconds limit,
                std::chrono::milliseconds beforeShow)
{
    constexpr auto step = 20ms;
    auto doneValue = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([wait, doneValue] {
        wait();
        doneValue->store(true);
    });
    std::unique_ptr<QProgressDialog> progress;
    std::chrono::milliseconds expectedValue {0};
    while (!doneValue->load() && expectedValue < limit) {
        if (!progress && expectedValue >= beforeShow) {
            progress = std::make_unique<QProgressDialog>(
                u"Terminando la copia de seguridad del día. Espere, por favor..."_s, QString(), 0, 0);
            progress->setWindowTitle(u"Portalyx"_s);
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->show();
        }
        QCoreApplication::processEvents();
        clock.sleep(step);
        expectedValue += step;
    }
    if (doneValue->load()) {
        worker.join();
        return true;
    }
    // The process ends right after: the thread goes with it.
    worker.detach();
    return false;
}
