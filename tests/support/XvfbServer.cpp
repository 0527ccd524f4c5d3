#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace Qt::StringLiterals;

bool XvfbServer::installed()
{
    return QFileInfo(program()).isExecutable();
}

bool XvfbServer::start()
{
    // Its diagnostics go nowhere: an unread, full pipe would stall the server.
    // -noreset keeps it from rebuilding its keymap each time the last client leaves.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program(),
                    {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s, u"-screen"_s, u"0"_s,
                     u"1280x1024x24"_s});
    if (!m_process.waitForStarted(10000)) {
        m_error = u"Xvfb did not start: "_s + m_process.errorString();
        return false;
    }
    // Xvfb writes its display number once it accepts connections.
    QElapsedTimer waited;
    waited.start();
    while (!m_process.canReadLine() && waited.elapsed() < 15000 && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(500);
    const QByteArray number = m_process.readLine().trimmed();
    if (number.isEmpty()) {
        m_error = u"Xvfb did not report its display"_s;
        stop();
        return false;
    }
    m_display = u":"_s + QString::fromLatin1(number);
    return true;
}

void XvfbServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

XvfbServer::~XvfbServer()
{
    stop();
}
