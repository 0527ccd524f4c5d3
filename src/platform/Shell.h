#pragma once

#include <QString>

// The desktop shell: open an address or file with its default application, special folders.
class Shell
{
public:
    virtual ~Shell() = default;
    // False when nothing could be opened.
    virtual bool open(const QString& addressOrFile) = 0;
    // The user's desktop folder, "" when there is none.
    virtual QString desktopFolder() const = 0;
};
