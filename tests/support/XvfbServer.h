#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A private X server (Xvfb) for tests that need real windows. It picks a free
// display itself and is stopped when the object goes away.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static QString program() { return QStringLiteral("/usr/bin/Xvfb"); }
    static bool installed();

    // Starts the server and waits (bounded) until it accepts connections.
    // False with errorString() when it did not come up.
    bool start();
    void stop();

    // ":<n>" once started.
    QString display() const { return m_display; }
    QString errorString() const { return m_error; }

private:
    QProcess m_process;
    QString m_display;
    QString m_error;
};

// In initTestCase(): starts `server`, or leaves in `skipReason` why the tests
// that need it are skipped when Xvfb is not installed. Under CI a missing
// Xvfb fails instead, since .ci/run installs it.
#define PORTALYX_START_XVFB(server, skipReason)                                                              \
    do {                                                                                                     \
        if (!XvfbServer::installed()) {                                                                      \
            if (qEnvironmentVariableIsSet("CI"))                                                             \
                QFAIL("Xvfb is required under CI: /usr/bin/Xvfb is missing");                                \
            skipReason = "Xvfb is not installed (/usr/bin/Xvfb); the tests with real windows need it";       \
            return;                                                                                          \
        }                                                                                                    \
        QVERIFY2((server).start(), qPrintable((server).errorString()));                                      \
    } while (false)
