#pragma once

#include "platform/Shell.h"

// Opens addresses and files with the desktop's default application.
class LinuxShell : public Shell
{
public:
    bool open(const QString& addressOrFile) override;
    QString desktopFolder() const override;
};
