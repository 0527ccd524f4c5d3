#include "platform/linux/ProgramLog.h"

#include "platform/LogLines.h"

#include <QFile>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The logger the message handler writes to (a Qt message handler is a plain
// function): set while a ProgramLog lives.
std::atomic<spdlog::logger*> g_logger {nullptr};

spdlog::level::level_enum levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return spdlog::level::debug;
    case QtInfoMsg:
        return spdlog::level::info;
    case QtWarningMsg:
        return spdlog::level::warn;
    case QtCriticalMsg:
        return spdlog::level::err;
    case QtFatalMsg:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}

// One event, one line: line breaks and other control characters of the
// message become spaces or " / ".
QString oneLine(const QString& message)
{
    QString line = message;
    line.replace(u"\r\n"_s, u" / "_s);
    line.replace(u'\n', u" / "_s);
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return line;
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    spdlog::logger* logger = g_logger.load();
    if (!logger)
        return;
    const char* category = context.category ? context.category : "default";
    const QByteArray text = oneLine(message).toUtf8();
    logger->log(levelOf(type), "{}: {}", category, std::string_view(text.constData(), text.size()));
    if (type == QtFatalMsg)
        logger->flush();
}

// A file the log writes to is private to the user, also one that a rotation
// has just made.
void makePrivate(const spdlog::filename_t&, std::FILE* file)
{
    if (file)
        ::fchmod(::fileno(file), S_IRUSR | S_IWUSR);
}

// The log file's writer; throws (std::filesystem_error, spdlog_ex) when the
// file or its folder cannot be made or opened.
std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> openFile(const QString& file)
{
    const std::filesystem::path path(QFile::encodeName(file).toStdString());
    // A log folder the program makes is the user's alone.
    if (std::filesystem::create_directories(path.parent_path()))
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    spdlog::file_event_handlers handlers;
    handlers.after_open = makePrivate;
    return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), LogLines::kMaxFileSize,
                                                                  LogLines::kKeptFiles - 1, false, handlers);
}

} // namespace

struct ProgramLog::Private
{
    std::shared_ptr<spdlog::logger> logger;
    bool writesFile = false;
    QtMessageHandler previous = nullptr;
};

ProgramLog::ProgramLog(const QString& file)
    : d(std::make_unique<Private>())
{
    std::vector<spdlog::sink_ptr> sinks {std::make_shared<spdlog::sinks::stderr_sink_mt>()};
    QString failure;
    try {
        sinks.push_back(openFile(file));
        d->writesFile = true;
    } catch (const std::exception& e) {
        // Said on standard error below, once the log is set up: the program
        // runs without its file rather than not at all.
        failure = QString::fromLocal8Bit(e.what());
    }
    d->logger = std::make_shared<spdlog::logger>("portalyx", sinks.begin(), sinks.end());
    d->logger->set_pattern(LogLines::kPattern);
    d->logger->set_level(spdlog::level::trace); // QT_LOGGING_RULES decides what arrives
    d->logger->flush_on(spdlog::level::trace); // a line is on disk when the program dies
    g_logger.store(d->logger.get());
    d->previous = qInstallMessageHandler(writeMessage);
    if (!d->writesFile)
        qWarning("No se puede escribir el registro «%s»: %s", qUtf8Printable(file), qUtf8Printable(failure));
}

ProgramLog::~ProgramLog()
{
    qInstallMessageHandler(d->previous);
    g_logger.store(nullptr);
    d->logger->flush();
}

bool ProgramLog::writesFile() const
{
    return d->writesFile;
}

void ProgramLog::flush()
{
    d->logger->flush();
}
