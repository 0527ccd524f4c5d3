#include "import/LibraryOutput.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr qsizetype kKept = 400;

} // namespace

LibraryOutput::LibraryOutput()
{
    // An unnamed file: nobody else can open it, and it goes with the process.
    FILE* file = std::tmpfile();
    if (file) {
        m_file = dup(fileno(file));
        std::fclose(file);
    }
}

LibraryOutput::~LibraryOutput()
{
    if (m_file >= 0)
        close(m_file);
}

LibraryOutput::Catch::Catch(LibraryOutput& output)
{
    if (output.m_file < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    m_out = dup(STDOUT_FILENO);
    m_err = dup(STDERR_FILENO);
    dup2(output.m_file, STDOUT_FILENO);
    dup2(output.m_file, STDERR_FILENO);
}

LibraryOutput::Catch::~Catch()
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (m_out >= 0) {
        dup2(m_out, STDOUT_FILENO);
        close(m_out);
    }
    if (m_err >= 0) {
        dup2(m_err, STDERR_FILENO);
        close(m_err);
    }
}

QByteArray LibraryOutput::take()
{
    if (m_file < 0)
        return {};
    const off_t size = lseek(m_file, 0, SEEK_END);
    if (size <= 0)
        return {};
    QByteArray text(qMin<qsizetype>(size, kKept), '\0');
    const ssize_t got = pread(m_file, text.data(), static_cast<size_t>(text.size()), 0);
    text.truncate(got > 0 ? got : 0);
    if (ftruncate(m_file, 0) != 0 || lseek(m_file, 0, SEEK_SET) != 0)
        text.append("…");
    return text.isEmpty() ? QByteArray("?") : text;
}
