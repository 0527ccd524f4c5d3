#pragma once

#include <QString>

struct ProductVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// What the executable knows about itself: the product name stamped at build
// time (it carries the program type), the version, the program folder and the
// data folder. Where each file lives inside them is answered by ProgramPaths.
class ProductInfo
{
public:
    virtual ~ProductInfo() = default;
    virtual QString productName() const = 0;
    virtual ProductVersion version() const = 0;
    // The folder that holds the executable; paths of the program are built from it.
    virtual QString programFolder() const = 0;
    // The folder the program writes in at run time (the shop's database, its
    // photos and copies, the hand-off files); the program folder itself for a
    // demo folder or a developer build.
    virtual QString dataFolder() const = 0;
};
