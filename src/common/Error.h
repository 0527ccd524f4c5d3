#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error that the program does not trap ends it with a message box showing
// text(). Every layer throws an Error (or a subclass) carrying the text the
// user should read: the database's own message, the platform's, or ours.
class Error : public std::exception
{
public:
    explicit Error(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8())
    { }

    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    // What a message to the user shows; text() unless a subclass puts a
    // sentence of its own around it.
    virtual QString userText() const { return m_text; }

private:
    QString m_text;
    QByteArray m_utf8;
};
