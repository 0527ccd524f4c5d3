#pragma once

#include <QColor>
#include <QString>

// Pictures of the demo shop, drawn here: nothing is copied from anywhere.
namespace DemoPictures {

// A portrait placeholder: the initials on a coloured background.
void drawEmployee(const QString& file, const QString& initials, const QColor& colour);
// The shop's logo: its name on a rounded badge.
void drawLogo(const QString& file, const QString& shopName);
// A picture for the strips of the login and the menu: a soft gradient with a caption.
void drawStripPhoto(const QString& file, const QString& caption, const QColor& from, const QColor& to);
// The flag of Spain (red, yellow, red in 1:2:1 bands).
void drawSpanishFlag(const QString& file);

} // namespace DemoPictures
