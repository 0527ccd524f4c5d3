#include "gui/MessageBox.h"

#include "common/LogCategories.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

std::optional<MessageAnswer> g_nextAnswer;
QString g_lastTitle;
QString g_lastText;

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBox::MessageBox(QWidget* parent)
    : m_parent(parent)
{ }

MessageAnswer MessageBox::show(const QString& title, const QString& text, MessageIcon icon,
                               MessageButtons buttons)
{
    g_lastTitle = title;
    g_lastText = text;
    // A box goes away with its text: the log keeps it.
    const QString line = u"Mensaje «"_s + title + u"»: "_s + text;
    if (icon == MessageIcon::Critical || icon == MessageIcon::Warning)
        qCWarning(lcMenu).noquote() << line;
    else
        qCInfo(lcMenu).noquote() << line;
    if (g_nextAnswer) {
        const MessageAnswer answer = *g_nextAnswer;
        g_nextAnswer.reset();
        return answer;
    }
    const bool yesNo = buttons == MessageButtons::YesNo;
    QMessageBox box(toQt(icon), title, text, yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                    m_parent);
    const int result = box.exec();
    if (!yesNo)
        return MessageAnswer::Ok;
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void MessageBox::setNextAnswer(MessageAnswer answer)
{
    g_nextAnswer = answer;
}

QString MessageBox::lastTitle()
{
    return g_lastTitle;
}

QString MessageBox::lastText()
{
    return g_lastText;
}
