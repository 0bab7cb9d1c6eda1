// The window's handlers: each a thin call into the parts, and the glue that
// carries a conversion or a text from one part to the others.
#include "window1.h"

#include "animation/animation_strip.h"

#include "canvas/canvas.h"
#include "canvas/dropped_text.h"
#include "code/code_area.h"
#include "drops/drop_kinds.h"
#include "layout/control_layout.h"
#include "library/library.h"
#include "options/option_panel.h"
#include "output/code_options.h"
#include "panel/panel_bar.h"
#include "qt_bridge.h"
#include "quantise/quantise.h"
#include "text/text.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

namespace monoslate {

namespace {

// "Image_5 from photo.jpg: 4000 × 3000, partial 320 × 240": the image, where
// its picture came from, the picture's size and, when it does not fill the
// frame, the partial image's.
QString conversionStatus(const QString& name, const QString& source, const ConversionResult& result)
{
    QString text = (name.isEmpty() ? QStringLiteral("Converted") : name)
        + (source.isEmpty() ? QString() : QStringLiteral(" from ") + source)
        + QStringLiteral(": %1 × %2").arg(result.object.width).arg(result.object.height);
    if (result.partial)
        text += QStringLiteral(", partial %1 × %2").arg(result.partial->width).arg(result.partial->height);
    return text;
}

} // namespace

void Window1::Event_Opening()
{
    m_library->open();
    m_code->setFocus(); // the window opens ready for a paste
    move(0, 63);
    // A window taller than the room below that (a large font, a small
    // screen) moves up to show its bottom.
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (frameGeometry().bottom() > room.bottom())
            move(x(), std::max(room.top(), room.bottom() - frameGeometry().height() + 1));
    }
}

void Window1::Canvas1_Opening()
{
    m_canvas->showHint();
}

void Window1::Canvas1_DropObject(const QMimeData* item, QPoint position)
{
    switch (m_canvas->kindOf(*item, true)) {
    case DropKind::Text: stampText(DroppedText(*item), m_canvas->panelPoint(position)); return;
    case DropKind::Picture:
        m_session->readData(std::make_shared<const PictureData>(PictureDataOf(*item)),
            QStringLiteral("the dropped picture"), {m_panel->format().panel, m_panel->turn()});
        return;
    case DropKind::File: OpenPictureFiles(LocalFiles(*item)); return;
    case DropKind::None: return;
    }
}

void Window1::Canvas1_MouseDrag(int x, int y)
{
    m_session->finish();
    const QString shown = m_library->chosen();
    const Canvas::Dragged dragged = m_canvas->dragOut({x, y}, shown);
    switch (dragged.outcome) {
    case Canvas::DragOut::NotStarted: return;
    case Canvas::DragOut::NothingTook: showStatus(QStringLiteral("Nothing took the dragged frame")); return;
    case Canvas::DragOut::Taken:
        if (!shown.isEmpty())
            m_library->images().markKept(shown);
        showStatus(QStringLiteral("Dragged out as %1").arg(QDir::toNativeSeparators(dragged.file)));
        return;
    }
}

void Window1::Canvas1_MouseDown(int, int) {} // the canvas claims every press, so its drag and release come to it

void Window1::Canvas1_MouseUp(int x, int y)
{
    m_canvas->placeNote({x, y});
}

void Window1::Canvas1_DragEnter(const QMimeData*) {} // refuses nothing it is offered

void Window1::Canvas1_DragExit() {}

void Window1::imageSelector_SelectionChanged(int row)
{
    if (row < 0)
        return;
    if (m_session->isSearching()) {
        // The search's image is stored first; the choice stands.
        const QSignalBlocker quiet(m_library->imageSelector);
        m_session->finish();
        m_library->imageSelector->setCurrentIndex(row);
    }
    m_canvas->closeNotes(); // a note is for the image it was placed on
    const QString name = m_library->imageSelector->itemText(row);
    const std::optional<QString> text = m_library->images().frameText(name);
    if (!text)
        return;
    // A converted image's picture is the one the options tune, and the
    // controls show its panel and options, so that its code is read for its
    // own panel; nothing converts again.
    const PictureConversion* conversion = m_library->images().conversion(name);
    showAnimation(conversion ? &conversion->picture : nullptr, conversion ? conversion->frame : 0);
    if (conversion) {
        m_session->tune(name, *conversion);
        m_options->pbAutoThreshold->setEnabled(true);
        m_options->show(conversion->settings);
        if (m_panel->show(conversion->settings.format, conversion->settings.turn, conversion->target)) {
            layOutControls();
            m_library->allowSamples(m_panel->format() == FrameFormat{});
        }
        m_options->allowSearch(!m_panel->hasAccent());
        m_library->showLog(conversion->log);
    }
    // A made image shows its code as its conversion wrote it, the partial
    // block included; a sample its frame text as a declaration.
    if (const ViewText code = m_library->images().code(name); !code.isEmpty()) {
        Code2Image(code.string());
        writeCode(code);
        showStatus(withUndoHint(m_library->images().status(name)));
    } else {
        showLibraryText(*text, name);
        showStatus(withUndoHint(statusBar()->currentMessage()));
    }
}

// Sliders convert at every step of a drag; the other options when chosen.
void Window1::SliderBW_ValueChanged()
{
    retune();
}
void Window1::cbCenter_ValueChanged()
{
    retune();
}
void Window1::rbBGColour_SelectionChanged(int)
{
    retune();
}
void Window1::SliderZoom_ValueChanged()
{
    retune();
}
void Window1::ditherSelector_SelectionChanged(int)
{
    retune();
}
void Window1::cbSerpentine_ValueChanged()
{
    retune();
}
void Window1::cbInvert_ValueChanged()
{
    retune();
}
void Window1::SliderBrightness_ValueChanged()
{
    retune();
}
void Window1::SliderContrast_ValueChanged()
{
    retune();
}
void Window1::gammaSelector_SelectionChanged(int)
{
    retune();
}
void Window1::rotateSelector_SelectionChanged(int)
{
    retune();
}
void Window1::cbFlipHorizontal_ValueChanged()
{
    retune();
}
void Window1::cbFlipVertical_ValueChanged()
{
    retune();
}

// The font popups are read only when text is stamped; choosing a row changes nothing.
void Window1::fontSizeSelector_SelectionChanged(int) {}
void Window1::fontSelector_SelectionChanged(int) {}

void Window1::panelSelector_SelectionChanged(int row)
{
    if (m_panel->takePanelChoice(row))
        panelChanged(true);
}
void Window1::cbOled_ValueChanged()
{
    panelChanged();
}
void Window1::targetSelector_SelectionChanged(int)
{
    panelChanged();
}
void Window1::layoutSelector_SelectionChanged(int)
{
    panelChanged();
}
void Window1::depthSelector_SelectionChanged(int)
{
    panelChanged();
}
void Window1::coloursSelector_SelectionChanged(int)
{
    panelChanged();
}

// Sets the threshold slider to the last picture's own threshold, as placed
// now; the slider's change converts it.
void Window1::pbAutoThreshold_Action()
{
    if (const std::optional<int> threshold = m_session->autoThreshold(settings()))
        m_options->SliderBW->setValue(*threshold);
}

// The settings the controls show.
ConversionSettings Window1::settings() const
{
    return m_options->settings(m_panel->format(), m_panel->turn());
}

// The option controls convert the last picture again, into the image it
// made, which they select; they never write into a sample or another image.
// Before any picture arrived they change nothing.
void Window1::retune()
{
    if (!m_session->picture())
        return;
    m_library->chooseQuietly(m_session->entry());
    m_session->retune(settings());
}

// The panel changed: the canvas takes its size, the controls move round it,
// and the picture is converted for it (or the code read for it).
void Window1::panelChanged(bool newPanel)
{
    // A form the target cannot draw goes back, and the status line says
    // which targets can.
    if (const Result<void> taken = m_panel->takeFormat(newPanel); !taken) {
        showStatus(ToQString(taken.error()));
        return;
    }
    const QString note = m_options->allowSearch(!m_panel->hasAccent());
    m_codeOptions->allowFor(LanguageOf(m_panel->target().target));
    // A window no larger than the last panel needed follows the new one's
    // size, smaller as well as larger, and never below the size it opens at.
    const bool atMinimum = centralWidget()->size() == centralWidget()->minimumSize();
    layOutControls();
    if (atMinimum && !isMaximized() && !isFullScreen()) {
        layout()->activate(); // the window's own minimum follows first
        resize(QMainWindow::size() - centralWidget()->size() + centralWidget()->minimumSize().expandedTo(kDesignArea));
    }
    m_library->allowSamples(m_panel->format() == FrameFormat{});
    if (m_session->picture()) {
        retune();
    } else {
        // Nothing to convert: the code is read for the new panel, or the
        // canvas is left empty.
        const QString code = m_code->toPlainText();
        if (code.trimmed().isEmpty() || !Code2Image(QStringView(code).trimmed(), CountReport::StatusLine))
            m_canvas->setPicture({});
    }
    // A mode that changed with the colours says so, before what converted.
    if (!note.isEmpty()) {
        const QString status = statusBar()->currentMessage();
        showStatus(status.isEmpty() ? note : note + QStringLiteral(". ") + status);
    }
}

// A picture that arrived whole (a file or picture data): a new image, and
// the picture that the option controls convert again.
void Window1::takePicture(const SourcePicture& picture, const QString& source, const PictureOrigin& origin)
{
    if (!origin.file.isEmpty())
        m_files.openedFrom(QFile::decodeName(origin.file));
    m_options->pbAutoThreshold->setEnabled(true);
    m_canvas->closeNotes();
    m_session->take(picture, source, origin, m_library->newName(), settings());
}

// A conversion into the window: the log, the canvas, the library entry (a
// new row for a new image) and the code area.
void Window1::store(TuningSession::Conversion& c)
{
    const QStringList log = ToQStringList(ConversionLog(c.result));
    m_library->showLog(log);
    m_canvas->setPicture(FrameImage(std::move(c.result.workingFrame)));
    std::string frameList = ByteList(c.result.frame.bytes);
    LinedText code = ReadLined(codeText(c.result, frameList, c.entry));
    QString status = conversionStatus(c.entry, c.source, c.result);
    // A call that sends whole bytes of rows the frame's width does not fill.
    if (const std::optional<std::string> warning = WidthWarning(m_panel->target().target, c.result.frame.format))
        status += QStringLiteral(". ") + ToQString(*warning);
    ImageLibrary::Made entry{std::move(frameList), code.text, status,
        // "photo.jpg", "stamped frame": the source without its article.
        c.source.startsWith(u"the ") ? c.source.mid(4) : c.source, std::nullopt};
    if (c.made == TuningSession::Made::Picture)
        entry.conversion = PictureConversion{c.picture, c.settings, log, c.source, c.origin, m_panel->target()};
    if (c.made == TuningSession::Made::Picture)
        entry.conversion->frame = c.frame;
    m_library->store(c.entry, std::move(entry), c.isNew, LastDeclaredIndex(c.result));
    showAnimation(c.made == TuningSession::Made::Picture ? &c.picture : nullptr, c.frame);
    // The frame's declaration and the partial block, in one write.
    m_pausedRead->stop(); // what the user typed is gone
    m_code->setCode(std::move(code));
    showCall(c.result.frame);
    // A new photo at a threshold alone: once, the dithering that shows its
    // greys is suggested, and nothing is changed.
    QString shown = withUndoHint(status);
    if (c.isNew && c.made == TuningSession::Made::Picture && c.settings.dither == Dither::None && c.picture.pixels
        && LooksLikeAPhoto(*c.picture.pixels))
        shown += QStringLiteral(". A photo? Dither: %1 shows its greys").arg(ToQString(LabelOf(Dither::SierraLite)));
    showStatus(shown);
}

// An animated picture's frames show under the canvas, the one converted
// chosen; for anything else the strip hides.
void Window1::showAnimation(const SourcePicture* picture, int frame)
{
    const bool shown = !m_strip->isHidden();
    m_strip->show(picture ? picture->animation : nullptr, frame);
    if (shown == !m_strip->isHidden())
        return;
    // The strip takes the bottom of the canvas's place: the window grows
    // where its screen has the room, so that the frame keeps its own (the
    // canvas takes half of the height the window grows by, the code area
    // the other half).
    if (!shown && !isMaximized() && !isFullScreen() && isVisible() && screen()) {
        const int room = screen()->availableGeometry().bottom() - frameGeometry().bottom();
        const int grow = std::min(2 * m_strip->sizeHint().height(), room);
        if (grow > 0)
            resize(width(), height() + grow);
    }
    layOutControls();
}

void Window1::showSearchStart(const QString& entry, const ConversionResult& start)
{
    m_canvas->setPicture(ToQImage(start.workingFrame));
    showStatus(QStringLiteral("%1: searching for the best dots…").arg(entry));
}

} // namespace monoslate
