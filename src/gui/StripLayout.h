#pragma once

#include "common/ProgramType.h"

#include <QStringList>

#include <array>

class PictureReader;
class QFrame;
class QLabel;

// The controls of the picture strip in the left column of the full login and
// the full menu, by their names in the designs. Three pairs of frames sit in
// one clipping frame: frIMG1 / frIMG2 with the shop's photos over the design
// pictures, frImgKMO1 / frImgKMO2 with the retail pictures, and
// frImgTALLACOLOR1 / frImgTALLACOLOR2 with the sizes-and-colours ones.
// `shoeShop` is the shoe shop's picture: imgZapateria on the login,
// ImgZAPATERIA1 on the menu.
struct StripLayout
{
    QFrame* frIMG1 = nullptr;
    QFrame* frIMG2 = nullptr;
    QLabel* Image7 = nullptr;
    QLabel* Image2 = nullptr;
    QFrame* frImgKMO1 = nullptr;
    QFrame* frImgKMO2 = nullptr;
    QLabel* ImgKMO1 = nullptr;
    QLabel* ImgKMO2 = nullptr;
    QLabel* ImgSUP1 = nullptr;
    QLabel* ImgSUP2 = nullptr;
    QLabel* imgPana1 = nullptr;
    QLabel* imgPana2 = nullptr;
    QFrame* frImgTALLACOLOR1 = nullptr;
    QFrame* frImgTALLACOLOR2 = nullptr;
    QLabel* ImgTALLACOLOR1 = nullptr;
    QLabel* ImgTALLACOLOR2 = nullptr;
    QLabel* shoeShop = nullptr;

    // Lays the strip out for the program type, as the type table's
    // stripFrames and stripPictures say: the type's pair side by side at the
    // clipping frame's left edge, the other pairs hidden, the type's pictures shown at the
    // pair's left edge and the others hidden. With more than one photo, the
    // first two go to Image7 (photo 2, in front) and Image2 (photo 1, behind).
    // Returns the pair: [0] in front at the start, [1] behind it.
    std::array<QFrame*, 2> layOut(ProgramType tipoPrograma, const QStringList& photos,
                                  PictureReader& pictures) const;

    // The label that receives the photos of `frame`: Image2 in frIMG2, Image7
    // for every other frame.
    QLabel& framePicture(const QFrame* frame) const;
};
