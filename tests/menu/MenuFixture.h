#pragma once

#include "menu/MenuEntries.h"
#include "TestEnvironment.h"

#include <QHash>
#include <QList>
#include <QSet>

using namespace Qt::StringLiterals;

// Message boxes that record what was shown, with the icon and buttons, and
// answer from a queue (No when the queue is empty).
class TestMessages : public MessageService
{
public:
    struct Message
    {
        QString title;
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    MessageAnswer show(const QString& title, const QString& text, MessageIcon icon,
                       MessageButtons buttons) override
    {
        shown.append({title, text, icon, buttons});
        return answers.isEmpty() ? MessageAnswer::No : answers.takeFirst();
    }

    QList<Message> shown;
    QList<MessageAnswer> answers;
};

// The menu's buttons as the launch sees them: every caption button enabled
// unless listed, texts by button name.
class TestView : public MenuAccess
{
public:
    bool buttonEnabled(const QString& button) const override
    {
        queried.append(button);
        return allDisabled ? false : !disabled.contains(button);
    }
    QString buttonText(const QString& button) const override { return texts.value(button); }
    QString userText() const override { return user; }

    QSet<QString> disabled;
    bool allDisabled = false;
    QHash<QString, QString> texts;
    QString user = u"Terminal: CAJA1 - Usuario: Ana"_s;
    mutable QStringList queried;
};

// The test environment with recording message boxes.
struct MenuEnvironment : TestEnvironment
{
    TestMessages testMessages;
    Environment e {run, c(), fake.platform(), settings, testMessages, components, windows, pictures, icons};

    explicit MenuEnvironment(Backend backend, const QString& type = u"PELUQUERIA"_s)
        : TestEnvironment(backend, type)
    { }

    QStringList launchedExecutables() const
    {
        QStringList list;
        for (const auto& call : launcher.started)
            list.append(call.executable);
        return list;
    }
};
