#include "common/Error.h"
#include "gui/Application.h"
#include "gui/MessageBox.h"
#include "platform/linux/LinuxPlatform.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

// Stamped at build time into each executable (see app/CMakeLists.txt).
extern const char kProductName[];

int main(int argc, char** argv)
{
    const QString productName = QString::fromUtf8(kProductName);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            LinuxProductInfo product(productName);
            const ProductVersion v = product.version();
            std::printf("Portalyx %s %d.%d.%d\n", kProductName, v.major, v.minor, v.revision);
            return 0;
        }
    }

    Application app(argc, argv);
    MessageBox messages;
    app.setMessageService(&messages);
    LinuxPlatform linux(productName);
    try {
        // The start-up sequence takes over this window's place as it lands.
        QWidget window;
        window.setWindowTitle(u"Portalyx"_s);
        auto* layout = new QVBoxLayout(&window);
        const ProductVersion v = linux.product.version();
        layout->addWidget(new QLabel(u"Portalyx %1 — versión %2.%3.%4"_s.arg(productName)
                                         .arg(v.major)
                                         .arg(v.minor)
                                         .arg(v.revision)));
        layout->addWidget(new QLabel(u"Carpeta del programa: "_s + linux.product.programFolder()));
        window.resize(640, 200);
        window.show();
        return app.exec();
    } catch (const Error& e) {
        app.fail(e.text());
    } catch (const std::exception& e) {
        app.fail(QString::fromLocal8Bit(e.what()));
    }
}
