#include "gui/StripLayout.h"

#include "common/ProgramType.h"
#include "gui/Carousel.h"
#include "gui/Images.h"

#include <QFrame>
#include <QLabel>

std::array<QFrame*, 2> StripLayout::layOut(const QString& tipoPrograma, const QStringList& fotos) const
{
    const ProgramTypeInfo& tipo = programTypeInfo(tipoPrograma);
    const int numeroFotos = int(fotos.size());
    if (numeroFotos > 1) {
        setPhoto(*Image2, fotos.at(Carousel::firstPhoto(1, numeroFotos) - 1));
        setPhoto(*Image7, fotos.at(Carousel::firstPhoto(0, numeroFotos) - 1));
    }

    frIMG1->move(0, frIMG1->y());
    frIMG2->move(frIMG1->width(), frIMG1->y());
    frImgKMO1->hide();
    frImgKMO2->hide();
    std::array<QFrame*, 2> par {frIMG1, frIMG2};
    // Another pair takes the place of frIMG1 / frIMG2.
    const auto ponerPar = [this, &par](QFrame* primero, QFrame* segundo) {
        frIMG1->hide();
        frIMG2->hide();
        primero->move(frIMG1->pos());
        segundo->move(primero->x() + primero->width(), frIMG1->y());
        primero->show();
        segundo->show();
        par = {primero, segundo};
    };
    const auto mostrarSolo
        = [](std::initializer_list<QLabel*> mostrar, std::initializer_list<QLabel*> ocultar) {
              for (QLabel* imagen : mostrar) {
                  imagen->move(0, 0);
                  imagen->show();
              }
              for (QLabel* imagen : ocultar)
                  imagen->hide();
          };

    switch (tipo.stripFrames) {
    case StripFrames::Retail:
        ponerPar(frImgKMO1, frImgKMO2);
        if (tipo.stripPictures == StripPictures::Supermarket)
            mostrarSolo({ImgSUP1, ImgSUP2}, {ImgKMO1, ImgKMO2, imgPana1, imgPana2});
        else if (tipo.stripPictures == StripPictures::Bakery)
            mostrarSolo({imgPana1, imgPana2}, {ImgSUP1, ImgSUP2, ImgKMO1, ImgKMO2});
        else
            mostrarSolo({ImgKMO1, ImgKMO2}, {ImgSUP1, ImgSUP2, imgPana1, imgPana2});
        break;
    case StripFrames::SizesColours:
        ponerPar(frImgTALLACOLOR1, frImgTALLACOLOR2);
        // The shoe shop's picture replaces the first sizes-and-colours one.
        if (tipo.stripPictures == StripPictures::ShoeShop)
            mostrarSolo({zapateria, ImgTALLACOLOR2}, {ImgTALLACOLOR1});
        else
            mostrarSolo({ImgTALLACOLOR1, ImgTALLACOLOR2}, {zapateria});
        break;
    case StripFrames::Photos:
        break;
    }
    return par;
}

QLabel& StripLayout::framePicture(const QFrame* marco) const
{
    return marco == frIMG2 ? *Image2 : *Image7;
}
