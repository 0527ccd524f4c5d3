#pragma once

#include "common/MessageService.h"

#include <optional>

class QWidget;

// Real modal message boxes. Tests set the next answer so that no box ever
// blocks: the box is then not shown, and its title and text are remembered.
class MessageBox : public MessageService
{
public:
    explicit MessageBox(QWidget* parent = nullptr);

    MessageAnswer show(const QString& title, const QString& text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok) override;

    // Test hook: the next show() returns `answer` at once without showing anything.
    static void setNextAnswer(MessageAnswer answer);
    static QString lastTitle();
    static QString lastText();

private:
    QWidget* m_parent;
};
