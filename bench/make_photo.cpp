// Writes a photo-like test picture: make_photo WIDTH HEIGHT FILE.jpg|FILE.png
#include "photo.h"

#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // pictures only, no display needed
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_photo WIDTH HEIGHT FILE.jpg|FILE.png\n");
        return 2;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[3]));
    writer.setQuality(90);
    if (!writer.write(MakePhoto(QSize(std::atoi(argv[1]), std::atoi(argv[2]))))) {
        std::fprintf(stderr, "make_photo: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
