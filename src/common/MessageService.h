#pragma once

#include <QString>

enum class MessageIcon
{
    Information,
    Question,
    Warning,
    Critical,
};

enum class MessageButtons
{
    Ok,
    YesNo,
};

enum class MessageAnswer
{
    Ok,
    Yes,
    No,
};

// Message boxes shown to the user. The logic asks through this interface; the
// GUI implements it with real message boxes and tests answer with a fake.
class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const QString& title, const QString& text, MessageIcon icon,
                               MessageButtons buttons = MessageButtons::Ok)
        = 0;
};
