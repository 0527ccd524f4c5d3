#pragma once

#include "login/Empleados.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class PictureReader;
class QScrollArea;
class EmployeeCard;

// The employee panel of the login forms: one tile per employee with the
// photo (a drawn figure when the photo is missing), the caption and the
// employee's colour. The tiles fill rows from the left and the panel scrolls
// when there are more than fit, by its scroll bar or by dragging with a
// finger. A tile is picked with a click, a tap, or with the keyboard (Tab or
// the arrow keys to move, Enter or Space to pick); a drag never picks one.
//
// Colours (set by the form from its scheme):
//   Color1  tile colour when UsarColores is off or a tile has no valid colour
//   Color2  panel background, behind the tiles
//   Color3  background of a tile's photo area
//   Color4  thin outline of every tile
//   Color5  ring around the tile with the keyboard focus; when it would not
//           stand out against Color2 the panel uses black or white instead
// Captions are drawn in black or white, whichever reads better on the tile.
//
// The panel lays out its own tiles from the factors given to Escalar, so it
// asks the form scaler to leave its children alone.
class PanelEmpleados : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor Color1 READ Color1 WRITE setColor1)
    Q_PROPERTY(QColor Color2 READ Color2 WRITE setColor2)
    Q_PROPERTY(QColor Color3 READ Color3 WRITE setColor3)
    Q_PROPERTY(QColor Color4 READ Color4 WRITE setColor4)
    Q_PROPERTY(QColor Color5 READ Color5 WRITE setColor5)
    Q_PROPERTY(bool UsarColores READ UsarColores WRITE setUsarColores)

public:
    // Tile size in pixels at scale 1: large enough for a finger.
    static constexpr int kCardWidth = 112;
    static constexpr int kCardHeight = 124;
    static constexpr int kSpacing = 8;

    explicit PanelEmpleados(QWidget* parent = nullptr);
    ~PanelEmpleados() override;

    // Called once by the form's load, before any tile is given: clears the
    // panel and the last pick.
    void Preparar();
    // Takes the tiles to show. The empty records (the list's closing one) are
    // not shown. Nothing is drawn before Dibujar.
    void CargarFichas(const QList<FichaPanel>& cards);
    // Builds the tiles of the records given by CargarFichas.
    void Dibujar();
    // Where the tiles take their photos: read ahead there, or read now. Without
    // one they are read now.
    void usePictures(PictureReader& pictures) { m_pictures = &pictures; }
    // Rescales the tiles by the horizontal and vertical factors of the form.
    void Escalar(double horizontal, double vertical);

    QColor Color1() const { return m_colours[0]; }
    QColor Color2() const { return m_colours[1]; }
    QColor Color3() const { return m_colours[2]; }
    QColor Color4() const { return m_colours[3]; }
    QColor Color5() const { return m_colours[4]; }
    void setColor1(const QColor& color) { setColor(0, color); }
    void setColor2(const QColor& color) { setColor(1, color); }
    void setColor3(const QColor& color) { setColor(2, color); }
    void setColor4(const QColor& color) { setColor(3, color); }
    void setColor5(const QColor& color) { setColor(4, color); }

    // Whether the tiles show the employees' own colours.
    bool UsarColores() const { return m_useColours; }
    void setUsarColores(bool use);

    // Caption and key of the tile picked last (empty before any pick).
    QString TextoElegido() const { return m_chosenText; }
    QString IdElegido() const { return m_chosenId; }

    // The tiles shown, in order (for the form and for tests).
    QList<QWidget*> cards() const;
    QScrollArea* scrollArea() const { return m_area; }

Q_SIGNALS:
    // The user picked a tile; TextoElegido and IdElegido name it.
    void FichaElegida();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setColor(int index, const QColor& color);
    QSize cardSize() const;
    void choose(const FichaPanel& card);
    void placeCards();
    void moveFocus(EmployeeCard* from, int dx, int dy);
    int columns() const;

    friend class EmployeeCard;

    PictureReader* m_pictures = nullptr;
    QScrollArea* m_area = nullptr;
    QWidget* m_content = nullptr;
    QList<FichaPanel> m_records;
    QList<EmployeeCard*> m_cards;
    QColor m_colours[5];
    bool m_useColours = false;
    double m_scaleH = 1.0;
    double m_scaleV = 1.0;
    QString m_chosenText;
    QString m_chosenId;
    // The finger dragged the tiles since the last press on one.
    bool m_dragged = false;
};
