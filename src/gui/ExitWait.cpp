#include "gui/ExitWait.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <atomic>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

bool waitAtExit(Clock& reloj, const std::function<void()>& esperar, std::chrono::milliseconds limite,
                std::chrono::milliseconds antesDeMostrar)
{
    constexpr auto paso = 20ms;
    auto hecho = std::make_shared<std::atomic<bool>>(false);
    std::thread hilo([esperar, hecho] {
        esperar();
        hecho->store(true);
    });
    std::unique_ptr<QProgressDialog> progreso;
    std::chrono::milliseconds esperado {0};
    while (!hecho->load() && esperado < limite) {
        if (!progreso && esperado >= antesDeMostrar) {
            progreso = std::make_unique<QProgressDialog>(
                u"Terminando la copia de seguridad del día. Espere, por favor..."_s, QString(), 0, 0);
            progreso->setWindowTitle(u"Portalyx"_s);
            progreso->setWindowModality(Qt::ApplicationModal);
            progreso->setMinimumDuration(0);
            progreso->show();
        }
        QCoreApplication::processEvents();
        reloj.sleep(paso);
        esperado += paso;
    }
    if (hecho->load()) {
        hilo.join();
        return true;
    }
    // The process ends right after: the thread goes with it.
    hilo.detach();
    return false;
}
