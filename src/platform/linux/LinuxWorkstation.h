#pragma once

#include "platform/Workstation.h"

class LinuxWorkstation : public Workstation
{
public:
    QString hostName() const override;
    // The contents of /etc/machine-id (hex text), "" when unknown.
    QString machineId() const override;
};
