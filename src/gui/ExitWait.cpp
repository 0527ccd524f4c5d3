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
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([wait, done] {
        wait();
        done->store(true);
    });
    std::unique_ptr<QProgressDialog> progress;
    std::chrono::milliseconds waited {0};
    while (!done->load() && waited < limit) {
        if (!progress && waited >= beforeShow) {
            progress = std::make_unique<QProgressDialog>(
                u"Terminando la copia de seguridad del día. Espere, por favor..."_s, QString(), 0, 0);
            progress->setWindowTitle(u"Portalyx"_s);
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->show();
        }
        QCoreApplication::processEvents();
        clock.sleep(step);
        waited += step;
    }
    if (done->load()) {
        worker.join();
        return true;
    }
    // The process ends right after: the thread goes with it.
    worker.detach();
    return false;
}
