#pragma once

#include "db/ConnectionParams.h"

#include <QDateTime>
#include <QString>

#include <vector>

class ProductInfo;

// The newest good daily copy in each place the start writes them: beside a
// SQLite database (<base><day>.db) and in the data folder
// (fotos/<TIPO><day>.db). Only files that are the program's copies count
// (DatabaseCopy::isCopy). Reads file names and headers only.
struct CopyPlace
{
    QString place; // "junto a la base de datos", "carpeta de datos"
    QString newest; // path of the newest copy; "" when there is none
    QDateTime written; // when it was written
};

std::vector<CopyPlace> newestCopies(const ConnectionParams& database, const ProductInfo& product,
                                    const QString& type);
