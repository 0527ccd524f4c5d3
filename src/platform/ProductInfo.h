#pragma once

#include <QString>

struct ProductVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// What the executable knows about itself: the product name stamped at build
// time (it carries the program type), the version and the program folder.
class ProductInfo
{
public:
    virtual ~ProductInfo() = default;
    virtual QString productName() const = 0;
    virtual ProductVersion version() const = 0;
    // The folder that holds the executable; paths of the program are built from it.
    virtual QString programFolder() const = 0;
};
