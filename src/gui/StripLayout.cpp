#include "gui/StripLayout.h"

#include "common/ProgramType.h"
#include "gui/Carousel.h"
#include "gui/Images.h"

#include <QFrame>
#include <QLabel>

std::array<QFrame*, 2> StripLayout::layOut(ProgramType tipoPrograma, const QStringList& photos,
                                           PictureReader& pictures) const
{
    const ProgramTypeInfo& type = tipoPrograma.info();
    const int photoCount = int(photos.size());
    if (photoCount > 1) {
        setPhoto(*Image2, photos.at(Carousel::firstPhoto(1, photoCount) - 1), pictures);
        setPhoto(*Image7, photos.at(Carousel::firstPhoto(0, photoCount) - 1), pictures);
    }

    frIMG1->move(0, frIMG1->y());
    frIMG2->move(frIMG1->width(), frIMG1->y());
    frImgKMO1->hide();
    frImgKMO2->hide();
    std::array<QFrame*, 2> pair {frIMG1, frIMG2};
    // Another pair takes the place of frIMG1 / frIMG2.
    const auto setPair = [this, &pair](QFrame* first, QFrame* second) {
        frIMG1->hide();
        frIMG2->hide();
        first->move(frIMG1->pos());
        second->move(first->x() + first->width(), frIMG1->y());
        first->show();
        second->show();
        pair = {first, second};
    };
    const auto showOnly = [](std::initializer_list<QLabel*> show, std::initializer_list<QLabel*> hide) {
        for (QLabel* image : show) {
            image->move(0, 0);
            image->show();
        }
        for (QLabel* image : hide)
            image->hide();
    };

    switch (type.stripFrames) {
    case StripFrames::Retail:
        setPair(frImgKMO1, frImgKMO2);
        if (type.stripPictures == StripPictures::Supermarket)
            showOnly({ImgSUP1, ImgSUP2}, {ImgKMO1, ImgKMO2, imgPana1, imgPana2});
        else if (type.stripPictures == StripPictures::Bakery)
            showOnly({imgPana1, imgPana2}, {ImgSUP1, ImgSUP2, ImgKMO1, ImgKMO2});
        else
            showOnly({ImgKMO1, ImgKMO2}, {ImgSUP1, ImgSUP2, imgPana1, imgPana2});
        break;
    case StripFrames::SizesColours:
        setPair(frImgTALLACOLOR1, frImgTALLACOLOR2);
        // The shoe shop's picture replaces the first sizes-and-colours one.
        if (type.stripPictures == StripPictures::ShoeShop)
            showOnly({shoeShop, ImgTALLACOLOR2}, {ImgTALLACOLOR1});
        else
            showOnly({ImgTALLACOLOR1, ImgTALLACOLOR2}, {shoeShop});
        break;
    case StripFrames::Photos:
        break;
    }
    return pair;
}

QLabel& StripLayout::framePicture(const QFrame* frame) const
{
    return frame == frIMG2 ? *Image2 : *Image7;
}
