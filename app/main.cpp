#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral(PORTALYX_PRODUCT_NAME));
    label.show();
    return app.exec();
}
