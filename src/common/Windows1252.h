#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>

// The suite's ANSI code page (Windows-1252). Qt 6.4 does not promise this
// codec without ICU, so the one table that differs from Latin-1 lives here.

// The character with the given code: 0x80-0x9F from the code page's table
// (the five unassigned codes keep their own value, as Windows maps them),
// every other code is the Latin-1 character of that number.
QChar windows1252Char(unsigned char code);

QString decodeWindows1252(QByteArrayView bytes);
