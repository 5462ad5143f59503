// quadrelle_iconpainter SIZE FILE
//
// Paints the game's icon, SIZE pixels square, into the PNG file FILE. The
// build runs this for the sizes of the icon theme, so the installed icons
// come from the same drawing as the window's own icon.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "board/icon.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quadrelle_iconpainter SIZE FILE\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || size < 1 || size > 1024) {
        std::fprintf(stderr, "quadrelle_iconpainter: bad size %s\n", argv[1]);
        return 2;
    }
    const QImage image = quadrelle::paintBoardIcon(static_cast<int>(size));
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "quadrelle_iconpainter: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
