// The window on Qt's offscreen platform: a real Window1, a real drop, real
// slider values.
#include "main_menu_bar.h"
#include "samples/sample_frames.h"
#include "window1.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QDropEvent>
#include <QImageWriter>
#include <QLabel>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace monoslate;

namespace {

// A photo-like JPEG: gradients and shapes, so the decoder does real work.
QString writePhoto(const QTemporaryDir& dir, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(30, 60, 200));
    g.setColorAt(0.5, QColor(250, 240, 200));
    g.setColorAt(1, QColor(20, 120, 40));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 200, 150 + i * 2));
        p.drawEllipse(QPoint(size.width() * ((i * 13) % 40) / 40, size.height() * ((i * 7) % 40) / 40),
                      size.width() / 12, size.height() / 9);
    }
    p.end();
    const QString path = dir.filePath(QStringLiteral("photo_%1x%2.jpg").arg(size.width()).arg(size.height()));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    return writer.write(image) ? path : QString();
}

QString sampleTextWithComma()
{
    return SampleFrameText(1) + QStringLiteral(",\n");
}

struct OpenWindow {
    std::unique_ptr<Window1> window;
    OpenWindow()
    {
        WindowSeams seams = WindowSeams::Standard();
        seams.showMessage = [](QWidget*, const QString&) {};
        window = std::make_unique<Window1>(MainMenuBar::shared(), std::move(seams));
        window->show();
    }
    void dropFile(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget* canvas = window->Canvas1();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &drop);
    }
};

const QString& photo24()
{
    static QTemporaryDir dir;
    static const QString path = writePhoto(dir, QSize(6000, 4000));
    return path;
}

// One threshold step after a 6000 × 4000 JPEG was dropped: conversion,
// log, preview and code text.
void BM_SliderStep(benchmark::State& state)
{
    OpenWindow w;
    w.dropFile(photo24());
    if (!w.window->state().LastPicture) {
        state.SkipWithError("the photo was not dropped");
        return;
    }
    QSlider* slider = w.window->SliderBW();
    int value = 96;
    for (auto _ : state) {
        value = value == 96 ? 97 : 96;
        slider->setValue(value);
    }
}
BENCHMARK(BM_SliderStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Pasting hostile text into the code area, until the window has shown the
// count message and rewritten the text, then painted it.
void BM_PasteHostileText(benchmark::State& state)
{
    QString text;
    if (state.range(0) == 1) {
        const QString frame = sampleTextWithComma();
        while (text.size() < 50'000'000)
            text += frame;
    } else {
        text = QString(10'000'000, u'F');
    }
    for (auto _ : state) {
        state.PauseTiming();
        OpenWindow w;
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        w.window->taData()->paste();
        w.window->taData()->repaint();
        state.PauseTiming();
        w.window.reset();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 1 ? "50 MB frame text" : "10 MB line without commas");
}
BENCHMARK(BM_PasteHostileText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
