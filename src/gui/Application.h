#pragma once

#include <QApplication>

class MessageService;

// The program's QApplication. An error that no procedure traps reaches the top
// (main, or an event handler through notify()) and ends the program: a critical
// message box with the error's own text, the same line on standard error, exit
// status 1.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    void setMessageService(MessageService* messages) { m_messages = messages; }

    // Shows the error, writes it to standard error and ends the process with status 1.
    [[noreturn]] void fail(const QString& text);

private:
    MessageService* m_messages = nullptr;
};
