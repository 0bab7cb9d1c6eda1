#pragma once

#include <QImage>
#include <QSize>

// A photo-like test picture: gradients, shapes and fine grain, so a JPEG of
// it costs a decoder about what a camera photo of that size does (24 MP:
// about 8 MB at quality 90).
QImage MakePhoto(QSize size);
