#pragma once

#include "platform/ProductInfo.h"

// The product name stamped into the executable, the version of the build and the
// folder of the executable.
class LinuxProductInfo : public ProductInfo
{
public:
    // `programFolder` "": the folder of the running executable.
    explicit LinuxProductInfo(QString productName, QString programFolder = {});

    QString productName() const override { return m_productName; }
    ProductVersion version() const override;
    QString programFolder() const override;

private:
    QString m_productName;
    QString m_programFolder;
};
