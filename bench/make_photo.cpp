// Writes a photo-like test picture: make_photo WIDTH HEIGHT FILE.jpg|FILE.png [16]
// (16: a PNG of sixteen bits a channel).
#include "photo.h"

#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // pictures only, no display needed
    QGuiApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: make_photo WIDTH HEIGHT FILE.jpg|FILE.png [16]\n");
        return 2;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[3]));
    writer.setQuality(90);
    QImage photo = MakePhoto(QSize(std::atoi(argv[1]), std::atoi(argv[2])));
    if (argc == 5 && std::atoi(argv[4]) == 16)
        photo.convertTo(QImage::Format_RGBX64);
    if (!writer.write(photo)) {
        std::fprintf(stderr, "make_photo: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
