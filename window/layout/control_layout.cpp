#include "layout/control_layout.h"

#include <QStringList>

#include <algorithm>

namespace monoslate {

namespace {

constexpr int kMargin = 20; // around the controls, as designed
constexpr int kMinLog = 100;
constexpr int kMinCodeHeight = 122; // the code area at the least designed height
constexpr int kGrownGap = 4; // between a control that grew and the next

// The designed canvas, from which the controls around it were placed.
constexpr QSize kDesignCanvas(360, 240);

class Layouter {
public:
    explicit Layouter(const QHash<QString, ControlSpot>& spots) : m_spots(spots) {}

    QRect design(const QString& name) const { return m_spots.value(name).design; }
    bool grewWide(const QString& name) const { return width(name) > design(name).width(); }
    bool grewTall(const QString& name) const { return height(name) > design(name).height(); }
    int width(const QString& name) const
    {
        const ControlSpot s = m_spots.value(name);
        return std::max(s.design.width(), s.need.width());
    }
    // The least width a stretching control may give up room down to: a
    // slider's one pixel for two steps.
    int least(const QString& name) const { return m_spots.value(name).need.width(); }
    int height(const QString& name) const
    {
        const ControlSpot s = m_spots.value(name);
        return std::max(s.design.height(), s.need.height());
    }
    // The designed gap between two controls along a row, or a column; never
    // less than a few pixels once the first has grown.
    int gapAcross(const QString& before, const QString& after) const
    {
        const int gap = design(after).x() - (design(before).x() + design(before).width());
        return grewWide(before) ? std::max(gap, kGrownGap) : gap;
    }
    int gapDown(const QString& above, const QString& below) const
    {
        const int gap = design(below).y() - (design(above).y() + design(above).height());
        return grewTall(above) ? std::max(gap, kGrownGap) : gap;
    }

    QRect& rect(const QString& name) { return m_rects[name]; }
    int end(const QString& name) const { return m_rects[name].x() + m_rects[name].width(); }
    int bottom(const QString& name) const { return m_rects[name].y() + m_rects[name].height(); }
    const QHash<QString, QRect>& rects() const { return m_rects; }

    // Left to right: each control at its designed x moved by `shift`, or
    // further right when the one before ends too near. Returns the row's end.
    int flowRight(const QStringList& names, int shift)
    {
        for (qsizetype i = 0; i < names.size(); ++i) {
            int x = design(names[i]).x() + shift;
            if (i > 0)
                x = std::max(x, end(names[i - 1]) + gapAcross(names[i - 1], names[i]));
            setAcross(names[i], x, width(names[i]));
        }
        return end(names.back());
    }
    // Right to left from the designed end of the last one moved by `shift`:
    // the controls that keep to the right edge. Returns the row's start.
    int flowLeft(const QStringList& names, int shift)
    {
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            int right = design(names[i]).x() + design(names[i]).width() + shift;
            if (i + 1 < names.size())
                right = std::min(right, m_rects[names[i + 1]].x() - gapAcross(names[i], names[i + 1]));
            setAcross(names[i], right - width(names[i]), width(names[i]));
        }
        return m_rects[names.front()].x();
    }
    // The rows of a column move down together: each control at its designed
    // y moved by `shift`, as tall as it needs. Returns the row's bottom.
    int placeDown(const QStringList& names, int shift)
    {
        int rowBottom = 0;
        for (const QString& name : names) {
            setDown(name, design(name).y() + shift, height(name));
            rowBottom = std::max(rowBottom, bottom(name));
        }
        return rowBottom;
    }
    void setAcross(const QString& name, int x, int w)
    {
        QRect& r = m_rects[name];
        r.setX(x);
        r.setWidth(w);
    }
    void setDown(const QString& name, int y, int h)
    {
        QRect& r = m_rects[name];
        r.moveTop(y);
        r.setHeight(h);
    }

private:
    const QHash<QString, ControlSpot>& m_spots;
    QHash<QString, QRect> m_rects;
};

const QStringList kDitherRow{"Label8", "ditherSelector", "cbSerpentine", "cbInvert"};
// The tone sliders, a row each under the canvas, across it.
const QList<QStringList> kToneRows{
    {"Label9", "SliderBrightness", "SliderBrightnessValue"}, {"Label10", "SliderContrast", "SliderContrastValue"}};
const QStringList kZoomRight{"SliderZoomValue", "Label11", "gammaSelector", "pbAutoThreshold"};
const QStringList kImageLeft{"Label1", "imageSelector", "Label2"};
const QStringList kImageRight{"SliderBWValue", "cbCenter"};
// The text options' column, top to bottom: a label and its popup side by
// side, or one control across the column.
const QList<QStringList> kTextColumn{
    {"Label3", "fontSizeSelector"}, {"Label4", "fontSelector"}, {"Label5"}, {"rbColour"}, {"Label6"}, {"rbBGColour"}};

// The rows across, for an area `width` wide. Returns how much wider the
// area must be for the stretching controls to keep their least widths.
int layAcross(Layouter& l, QSize canvas, int width)
{
    const int right = width - kMargin;
    const int shift = width - kDesignArea.width();
    l.setAcross("Canvas1", kMargin, canvas.width());

    // Under the canvas: each tone slider runs from its label to its value at
    // the canvas's right edge, as long as the canvas is wide, and never
    // shorter than its least; then the row runs past the canvas.
    const int canvasEnd = kMargin + canvas.width();
    int rowsEnd = l.flowRight(kDitherRow, 0);
    for (const QStringList& tone : kToneRows) {
        const QString &label = tone[0], &slider = tone[1], &value = tone[2];
        l.flowRight({label}, 0);
        const int sliderX = l.end(label) + l.gapAcross(label, slider);
        const int valueGap = l.design(value).x() - (l.design(slider).x() + l.design(slider).width());
        const int sliderEnd = std::max(canvasEnd - l.width(value) - valueGap, sliderX + l.least(slider));
        l.setAcross(slider, sliderX, sliderEnd - sliderX);
        l.setAcross(value, sliderEnd + valueGap, l.width(value));
        rowsEnd = std::max(rowsEnd, l.end(value));
    }
    // The controls beside the canvas move right of what stands beside them:
    // the canvas, and the rows under it where they are level with them (the
    // rows follow the canvas's bottom up or down).
    const int follow = canvas.height() - kDesignCanvas.height();
    const int canvasBottom = kMargin + canvas.height();
    const int rowsTop = l.design("Label8").y() + follow;
    const int rowsBottom = l.design("SliderContrast").y() + l.design("SliderContrast").height() + follow;
    auto shiftBeside = [&](const QString& top, const QString& bottom) {
        const int from = l.design(top).y(), to = l.design(bottom).y() + l.design(bottom).height();
        int clear = 0;
        if (from < canvasBottom)
            clear = canvasEnd;
        if (from < rowsBottom && to > rowsTop)
            clear = std::max(clear, rowsEnd);
        return std::max(0, clear + 12 - (kMargin + kDesignCanvas.width() + 12));
    };
    const int beside = shiftBeside("lb1", "lb1");
    const int middle = std::max(shiftBeside("SliderZoom", "SliderZoom"), shiftBeside("SliderBW", "SliderBW"));

    int column = l.design("Label5").width();
    for (const QStringList& row : kTextColumn) {
        int w = 0;
        for (const QString& name : row)
            w += l.width(name);
        if (row.size() == 2)
            w += l.design(row[1]).x() - (l.design(row[0]).x() + l.design(row[0]).width());
        column = std::max(column, w);
    }
    const int columnX = right - column;
    for (const QStringList& row : kTextColumn) {
        if (row.size() == 2) {
            l.setAcross(row[0], columnX, l.width(row[0]));
            l.setAcross(row[1], right - l.width(row[1]), l.width(row[1]));
        } else {
            l.setAcross(row[0], columnX, column);
        }
    }
    const QRect log = l.design("lb1");
    const int logEnd = columnX - (l.design("Label3").x() - (log.x() + log.width()));
    l.setAcross("lb1", log.x() + beside, logEnd - (log.x() + beside));

    l.flowRight({"Label7"}, middle);
    const int zoomEnd = l.flowLeft(kZoomRight, shift)
        - (l.design("SliderZoomValue").x() - (l.design("SliderZoom").x() + l.design("SliderZoom").width()));
    const int zoomX
        = std::max(l.design("SliderZoom").x() + middle, l.end("Label7") + l.gapAcross("Label7", "SliderZoom"));
    l.setAcross("SliderZoom", zoomX, zoomEnd - zoomX);

    const int imageStart = l.flowRight(kImageLeft, middle);
    const int thresholdEnd = l.flowLeft(kImageRight, shift)
        - (l.design("SliderBWValue").x() - (l.design("SliderBW").x() + l.design("SliderBW").width()));
    const int thresholdX = std::max(l.design("SliderBW").x() + middle, imageStart + l.gapAcross("Label2", "SliderBW"));
    l.setAcross("SliderBW", thresholdX, thresholdEnd - thresholdX);

    l.setAcross("taData", kMargin, right - kMargin);
    // Under it, the call across, its Copy button at the right edge.
    l.setAcross("pbCopyCall", right - l.width("pbCopyCall"), l.width("pbCopyCall"));
    const int callEnd = l.rect("pbCopyCall").x() - l.gapAcross("lbCall", "pbCopyCall");
    l.setAcross("lbCall", kMargin, std::max(0, callEnd - kMargin));
    return std::max({0, kMinLog - l.rect("lb1").width(), l.least("SliderZoom") - l.rect("SliderZoom").width(),
        l.least("SliderBW") - l.rect("SliderBW").width()});
}

// How far a row designed at `designY` moves down below a row that ends at
// `bottom` (designed to end at `designBottom`) and moved by `shift`: as far,
// or further when that row grew taller than designed, keeping at least a few
// pixels between them.
int shiftBelow(int bottom, int designBottom, int shift, int designY)
{
    int gap = designY - designBottom;
    if (bottom > designBottom + shift)
        gap = std::max(gap, kGrownGap);
    return std::max(shift, bottom + gap - designY);
}

// The rows down, for an area `height` high. Returns the least area height.
int layDown(Layouter& l, QSize canvas, int height)
{
    // Each row is placed, then the next is moved below it.
    int bottom = 0, designBottom = 0, shift = 0;
    auto row = [&](const QStringList& names, int rowShift) {
        shift = rowShift;
        bottom = l.placeDown(names, shift);
        designBottom = 0;
        for (const QString& name : names)
            designBottom = std::max(designBottom, l.design(name).y() + l.design(name).height());
    };
    auto below = [&](const QString& name) { return shiftBelow(bottom, designBottom, shift, l.design(name).y()); };

    // Under the canvas, the rows follow its bottom, up or down.
    l.setDown("Canvas1", kMargin, canvas.height());
    bottom = kMargin + canvas.height();
    designBottom = kMargin + kDesignCanvas.height();
    shift = canvas.height() - kDesignCanvas.height();
    row(kDitherRow, below("Label8"));
    for (const QStringList& tone : kToneRows)
        row(tone, below(tone[0]));
    const int leftBottom = bottom, leftDesignBottom = designBottom, leftShift = shift;

    // Beside it: the log and the text options' column, then two rows.
    row({"lb1"}, 0);
    const int logBottom = bottom, logDesignBottom = designBottom;
    bottom = designBottom = shift = 0;
    for (const QStringList& names : kTextColumn)
        row(names, designBottom == 0 ? 0 : below(names[0]));
    const int zoomShift
        = std::max(below("SliderZoom"), shiftBelow(logBottom, logDesignBottom, 0, l.design("SliderZoom").y()));
    row(QStringList{"Label7", "SliderZoom"} + kZoomRight, zoomShift);
    row(kImageLeft + QStringList{"SliderBW"} + kImageRight, below("SliderBW"));

    // The code area under both, down to the call's row at the bottom margin.
    const int codeY = l.design("taData").y()
        + std::max(below("taData"), shiftBelow(leftBottom, leftDesignBottom, leftShift, l.design("taData").y()));
    const int callHeight = std::max(l.height("lbCall"), l.height("pbCopyCall"));
    const int callGap = l.design("pbCopyCall").y() - (l.design("taData").y() + l.design("taData").height());
    const int callY = std::max(codeY + kMinCodeHeight + callGap, height - kMargin - callHeight);
    l.setDown("taData", codeY, callY - callGap - codeY);
    l.setDown("pbCopyCall", callY + (callHeight - l.height("pbCopyCall")) / 2, l.height("pbCopyCall"));
    l.setDown("lbCall", callY + (callHeight - l.height("lbCall")) / 2, l.height("lbCall"));
    return codeY + kMinCodeHeight + callGap + callHeight + kMargin;
}

// The layout for a canvas of `canvas`.
ControlLayout layOutAround(const QHash<QString, ControlSpot>& spots, QSize canvas, QSize area)
{
    // The least width: the stretching controls grow one for one with the
    // area, so what they lack at the designed width is what it must grow.
    Layouter least(spots);
    const int minimumWidth = kMinimumArea.width() + layAcross(least, canvas, kMinimumArea.width());

    Layouter l(spots);
    const int width = std::max(area.width(), minimumWidth);
    layAcross(l, canvas, width);
    const int minimumHeight = std::max(kMinimumArea.height(), layDown(l, canvas, std::max(area.height(), 0)));
    if (area.height() < minimumHeight)
        layDown(l, canvas, minimumHeight);
    return {l.rects(), QSize(minimumWidth, minimumHeight)};
}

} // namespace

ControlLayout LayOutControls(const QHash<QString, ControlSpot>& spots, QSize area)
{
    // Up to the designed area (or the least, when the text needs more) the
    // canvas is as designed. Past it the canvas takes the room: all of the
    // width, and half of the height, the code area the other half.
    const QSize least = layOutAround(spots, kDesignCanvas, QSize()).minimumArea;
    const QSize extra = (area - least.expandedTo(kDesignArea)).expandedTo(QSize(0, 0));
    ControlLayout layout
        = layOutAround(spots, kDesignCanvas + QSize(extra.width(), extra.height() / 2), area.expandedTo(least));
    layout.minimumArea = least;
    return layout;
}

} // namespace monoslate
