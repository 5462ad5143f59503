/*
 * Copies a 0xRRGGBB image pixel by pixel into a Qt image, forcing full opacity, and saves it as
 * PNG.
 */
#include "image.h"

#include <QImage>

namespace quadrelle::robot {

bool savePng(const Image& image, const std::string& path) {
    QImage png(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) png.setPixel(x, y, 0xFF000000u | image.at(x, y));
    return png.save(QString::fromStdString(path), "PNG");
}

}  // namespace quadrelle::robot
