#pragma once

#include "common/ProductInfo.h"

// The product name stamped into the executable, the version of the build and the
// folder of the executable.
class LinuxProductInfo : public ProductInfo
{
public:
    // `programFolder` "": the folder of the running executable; `dataFolder`
    // "": the program folder.
    explicit LinuxProductInfo(QString productName, QString programFolder = {}, QString dataFolder = {});

    QString productName() const override { return m_productName; }
    ProductVersion version() const override;
    QString programFolder() const override;
    QString dataFolder() const override;

private:
    QString m_productName;
    QString m_programFolder;
    QString m_dataFolder;
};
