// The image library and the code area: opening, choosing an image, parsing
// and rewriting the code text, and storing conversions.
#include "window1.h"

#include "code_area.h"
#include "conversion.h"
#include "dither/dither.h"
#include "image_rows.h"
#include "qt_bridge.h"
#include "samples/sample_frames.h"
#include "text/text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>

#include <memory>
#include <utility>

namespace monoslate {

namespace {

// Where a position of `before` lands in `after`, a text made from it by
// inserting characters only (line breaking inserts indentation and line
// feeds): the characters of `before` are matched in order.
qsizetype positionAfterInsertions(QStringView before, QStringView after, qsizetype position)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < position && i < before.size(); ++i) {
        while (j < after.size() && after[j] != before[i])
            ++j;
        if (j < after.size())
            ++j;
    }
    return j;
}

} // namespace

void Window1::Event_Opening()
{
    m_state.Images = ImageLibrary();
    for (int number = 1; number <= kSampleCount; ++number)
        m_state.Images.insert(QStringLiteral("Image%1").arg(number), SampleFrameText(number));
    {
        // Qt selects the first row added to an empty popup; opening selects none.
        const QSignalBlocker quiet(m_imageSelector);
        m_imageSelector->clear();
        m_imageSelector->addItems(m_state.Images.names());
        m_imageSelector->setCurrentIndex(-1);
    }
    move(0, 63);
    // A window taller than the room below that (a large font, a small
    // screen) moves up to show its bottom.
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (frameGeometry().bottom() > room.bottom())
            move(x(), std::max(room.top(), room.bottom() - frameGeometry().height() + 1));
    }
}

void Window1::imageSelector_SelectionChanged(int row)
{
    if (row < 0)
        return;
    if (m_pendingSearch) {
        // The search's image is stored first; the choice stands.
        const QSignalBlocker quiet(m_imageSelector);
        finishSearch();
        m_imageSelector->setCurrentIndex(row);
    }
    const QString name = m_imageSelector->itemText(row);
    const QString text = m_state.Images.value(name, QStringLiteral("?"));
    if (text == u"?")
        return;
    // A converted image's panel and options first, so that its code is
    // read for its own panel.
    const PictureConversion* conversion = m_state.Images.conversion(name);
    if (conversion)
        makeCurrent(name, *conversion);
    // A made image shows its code as its conversion wrote it, the partial
    // block included; a sample its frame text as a declaration.
    if (const QString code = m_state.Images.code(name); !code.isEmpty()) {
        Code2Image(code);
        writeCodeArea(code);
        showStatus(withUndoHint(m_state.Images.status(name)));
    } else {
        showLibraryText(text, name);
        showStatus(withUndoHint(statusBar()->currentMessage()));
    }
}

// A converted image chosen: its picture is the one the options tune, the
// controls show the options it was converted with, and the log its last
// conversion. Nothing is converted again.
void Window1::makeCurrent(const QString& name, const PictureConversion& conversion)
{
    m_state.LastPicture = conversion.picture;
    m_state.LastEntry = name;
    m_state.LastSource = conversion.source;
    m_state.LastOrigin = conversion.origin;
    m_pbAutoThreshold->setEnabled(true);
    showOptionSettings(conversion.settings);
    showLog(conversion.log);
}

// A stored frame shown as the program's own write: previewed, and written
// as a declaration named after its image.
void Window1::showLibraryText(const QString& frameText, const QString& name)
{
    const QStringView trimmed = QStringView(frameText).trimmed();
    Code2Image(trimmed);
    writeCodeArea(FormatContents(trimmed.toString(), name, CountTokens(ToUtf8(trimmed))));
}

// The user's edits: typed, pasted, dropped, cut or undone. The text is
// previewed; only a bare byte list that holds a frame of one plane is turned
// into a declaration, in place (a frame of two planes takes two, which a
// bare list cannot say where to part). A text that holds a declaration
// already (the program's own output, with or without the partial block) is
// left as the user made it.
void Window1::taData_TextChanged()
{
    if (!m_state.RefreshTaData)
        return;
    const QString text = m_taData->toPlainText();
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) {
        showStatus({});
        return;
    }
    const CountReport report = m_taData->isInserting() ? CountReport::MessageBox : CountReport::StatusLine;
    // An undo or redo brings back a text as it was, never to be wrapped.
    if (Code2Image(trimmed, report) && !m_taData->isReplaying() && !HoldsDeclaration(ToUtf8(trimmed))
        && panelFormat().planes == 1) {
        declareInPlace(text, trimmed);
        // Named by the line it now stands on.
        showOddTokens(ToUtf8(m_taData->toPlainText()));
    }
}

// Wraps a bare frame list in its declaration as part of the edit that
// brought it, so that one undo takes back both; the cursor, the selection
// and the scroll position stay with the text around them.
void Window1::declareInPlace(const QString& text, QStringView frameList)
{
    const QString name = m_imageSelector->currentIndex() < 0 ? QString() : m_imageSelector->currentText();
    const QString declaration = FormatContents(frameList.toString(), name, FrameByteCount(panelFormat()));
    const qsizetype lead = frameList.data() - text.constData();
    const qsizetype bodyStart = declaration.indexOf(u'\n') + 1;
    const QStringView body = QStringView(declaration).sliced(bodyStart, declaration.size() - bodyStart - 3);
    auto mapped = [&](int position) {
        const qsizetype inList = std::clamp<qsizetype>(position - lead, 0, frameList.size());
        return static_cast<int>(bodyStart + positionAfterInsertions(frameList, body, inList));
    };
    QTextCursor user = m_taData->textCursor();
    const int anchor = mapped(user.anchor());
    const int position = mapped(user.position());
    const int scroll = m_taData->verticalScrollBar()->value();

    const QScopedValueRollback quiet(m_state.RefreshTaData, false);
    m_taData->amendEdit(declaration);
    user.setPosition(anchor);
    user.setPosition(position, QTextCursor::KeepAnchor);
    m_taData->setTextCursor(user);
    m_taData->verticalScrollBar()->setValue(scroll);
    m_taData->ensureCursorVisible();
}

bool Window1::Code2Image(QStringView text, CountReport report)
{
    const std::string utf8 = ToUtf8(text);
    const ParsedFrame parsed = ParseCodeText(utf8, panelFormat());
    if (!parsed.frame) {
        reportCount(parsed.tokenCount, report);
        return false;
    }
    showOddTokens(utf8);
    setCanvasPicture(ToQImage(RenderFrame(*parsed.frame)));
    return true;
}

// The bytes stand as read; a token that is not a hexadecimal byte (a decimal
// list, a stray word) is named with its line, since it was read as something.
void Window1::showOddTokens(std::string_view codeText)
{
    const std::optional<SuspiciousToken> odd = FirstSuspiciousToken(codeText, panelFormat());
    showStatus(odd ? ToQString(SuspiciousTokenLine(*odd)) : QString());
}

void Window1::reportCount(qint64 tokenCount, CountReport report)
{
    if (report == CountReport::StatusLine) {
        showStatus(ToQString(ByteCountLine(tokenCount, FrameByteCount(panelFormat()))));
        return;
    }
    showStatus({});
    m_seams.showMessage(this, ToQString(ByteCountMessage(tokenCount, FrameByteCount(panelFormat()))));
}

QString Window1::FormatContents(const QString& byteList, const QString& name, qint64 count) const
{
    return ToQString(monoslate::FormatContents(ToUtf8(byteList), ToUtf8(name), count));
}

ConversionSettings Window1::optionSettings() const
{
    ConversionSettings s;
    s.threshold = m_SliderBW->value();
    s.zoomPercent = m_SliderZoom->value();
    s.centre = m_cbCenter->isChecked();
    s.background = SelectedIndex(m_rbBGColour) == 1 ? Background::White : Background::Black;
    s.dither = static_cast<Dither>(m_ditherSelector->currentData().toInt());
    s.serpentine = m_cbSerpentine->isChecked();
    s.gamma = static_cast<Gamma>(m_gammaSelector->currentData().toInt());
    s.brightness = m_SliderBrightness->value();
    s.contrast = m_SliderContrast->value();
    s.invert = m_cbInvert->isChecked();
    s.format = panelFormat();
    s.turn = {m_rotateSelector->currentData().toInt(), m_cbFlipHorizontal->isChecked(), m_cbFlipVertical->isChecked()};
    return s;
}

// The controls set to a converted image's options, quietly: showing them
// converts nothing.
void Window1::showOptionSettings(const ConversionSettings& s)
{
    const QList<QWidget*> options{m_SliderBW, m_SliderZoom, m_cbCenter, m_rbBGColour, m_ditherSelector, m_cbSerpentine,
        m_gammaSelector, m_SliderBrightness, m_SliderContrast, m_cbInvert, m_rotateSelector, m_cbFlipHorizontal,
        m_cbFlipVertical};
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QWidget* option : options)
        quiet.push_back(std::make_unique<QSignalBlocker>(option));
    quiet.push_back(std::make_unique<QSignalBlocker>(Buttons(m_rbBGColour)));
    m_SliderBW->setValue(s.threshold);
    m_SliderZoom->setValue(s.zoomPercent);
    m_cbCenter->setChecked(s.centre);
    Buttons(m_rbBGColour)->button(s.background == Background::White ? 1 : 0)->setChecked(true);
    m_ditherSelector->setCurrentIndex(m_ditherSelector->findData(int(s.dither)));
    m_cbSerpentine->setChecked(s.serpentine);
    m_gammaSelector->setCurrentIndex(m_gammaSelector->findData(int(s.gamma)));
    m_SliderBrightness->setValue(s.brightness);
    m_SliderContrast->setValue(s.contrast);
    m_cbInvert->setChecked(s.invert);
    m_rotateSelector->setCurrentIndex(m_rotateSelector->findData(s.turn.rotation));
    m_cbFlipHorizontal->setChecked(s.turn.mirror);
    m_cbFlipVertical->setChecked(s.turn.flip);
    quiet.clear();
    showSliderValues();
    showPanel(s.format);
}

// The log's rows, each rewritten only where it changed: a slider step
// changes a row or two, and the list need not be laid out again for them.
void Window1::showLog(const QStringList& rows)
{
    while (m_lb1->count() > rows.size())
        delete m_lb1->takeItem(m_lb1->count() - 1);
    for (int i = 0; i < rows.size(); ++i) {
        if (i >= m_lb1->count())
            m_lb1->addItem(rows[i]);
        else if (QListWidgetItem* row = m_lb1->item(i); row->text() != rows[i])
            row->setText(rows[i]);
    }
}

ReadTarget Window1::readTarget() const
{
    return {panelFormat().panel, optionSettings().turn};
}

QString Window1::HandlePicture(const SourcePicture& picture)
{
    return convertIntoLibrary(picture, optionSettings(), m_state.LastSource, Made::Picture);
}

QString Window1::convertIntoLibrary(
    const SourcePicture& picture, const ConversionSettings& settings, const QString& source, Made made)
{
    finishSearch();
    const QString name = m_state.IsDrop
        ? QStringLiteral("Image_%1").arg(m_state.Images.size() + 1)
        : (m_imageSelector->currentIndex() < 0 ? QString() : m_imageSelector->currentText());
    storeConversion(name, picture, settings, source, made, ConvertPicture(picture, settings, &m_placementCache));
    return name;
}

// A conversion's result into the window: the log, the canvas, the library
// entry `name` (a new row while IsDrop is raised) and the code area.
void Window1::storeConversion(const QString& name, const SourcePicture& picture, const ConversionSettings& settings,
    const QString& source, Made made, const ConversionResult& result)
{
    const QStringList log = ToQStringList(ConversionLog(result));
    showLog(log);
    setCanvasPicture(ToQImage(result.workingFrame));
    const QString code = ToQString(CodeAreaText(result, ToUtf8(name)));
    const QString status = conversionStatus(name, source, result);
    ImageLibrary::Made entry{ToQString(ByteList(result.frame.bytes)), code, status,
        // "photo.jpg", "stamped frame": the source without its article.
        source.startsWith(u"the ") ? source.mid(4) : source, std::nullopt};
    if (made == Made::Picture)
        entry.conversion = PictureConversion{picture, settings, log, source, m_state.LastOrigin};
    m_state.Images.insertMade(name, std::move(entry));
    if (m_state.IsDrop)
        addImageRow(name);
    // The frame's declaration and the partial block, in one write.
    m_state.LastIndex = LastDeclaredIndex(result);
    writeCodeArea(code);
    showStatus(withUndoHint(status));
}

// A new image's row, selected quietly: the text written after it is all that
// the code area shows of it. The popup shows where the image came from
// beside its name.
void Window1::addImageRow(const QString& name)
{
    const QSignalBlocker quiet(m_imageSelector);
    m_imageSelector->addItem(name);
    const int row = m_imageSelector->count() - 1;
    m_imageSelector->setItemData(row, m_state.Images.label(name), kImageLabelRole);
    m_imageSelector->setItemData(row, m_state.Images.label(name), Qt::ToolTipRole);
    m_imageSelector->setCurrentIndex(row);
    FitImageRows(m_imageSelector);
}

void Window1::showStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

// "Image_5 from photo.jpg: 4000 × 3000, partial 320 × 240": the image, where
// its picture came from, the picture's size and, when it does not fill the
// frame, the partial image's.
QString Window1::conversionStatus(const QString& name, const QString& source, const ConversionResult& result)
{
    QString text = (name.isEmpty() ? QStringLiteral("Converted") : name)
        + (source.isEmpty() ? QString() : QStringLiteral(" from ") + source)
        + QStringLiteral(": %1 × %2").arg(result.object.width).arg(result.object.height);
    if (result.partial)
        text += QStringLiteral(", partial %1 × %2").arg(result.partial->width).arg(result.partial->height);
    return text;
}

// When a write put the user's own text one step back, the status line says
// how to get it again.
QString Window1::withUndoHint(const QString& status) const
{
    if (!m_taData->userTextBehind())
        return status;
    return status + (status.isEmpty() ? QString() : QStringLiteral(". "))
        + QStringLiteral("Your edit of the code is one Undo away (%1)")
              .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
}

// A picture that arrived whole (a file or picture data): a new image, and
// the picture that the option controls convert again.
void Window1::takeNewPicture(SourcePicture picture, const QString& source, PictureOrigin origin)
{
    m_state.LastPicture = std::move(picture);
    m_state.LastSource = source;
    m_state.LastOrigin = std::move(origin);
    m_pbAutoThreshold->setEnabled(true);
    const QScopedValueRollback drop(m_state.IsDrop, true);
    m_state.LastEntry = HandlePicture(*m_state.LastPicture);
}

// The option controls convert the last picture again, into the image it
// made, which they select; they never write into a sample or another image.
// Before any picture arrived they change nothing.
void Window1::reconvertLastPicture()
{
    if (!m_state.LastPicture)
        return;
    {
        const QSignalBlocker quiet(m_imageSelector);
        m_imageSelector->setCurrentIndex(m_imageSelector->findText(m_state.LastEntry));
    }
    const ConversionSettings settings = optionSettings();
    // Another panel or turn may need more of a large picture than it was
    // read with: it is read again, and converted when that is done, as the
    // command line would read it.
    if (NeedsRereading(*m_state.LastPicture, readTarget()) && m_state.LastOrigin.known()) {
        rereadLastPicture();
        return;
    }
    if (settings.dither == Dither::DirectBinarySearch) {
        searchBeside(settings);
        return;
    }
    HandlePicture(*m_state.LastPicture);
}

void Window1::rereadLastPicture()
{
    m_search.cancel();
    m_pendingSearch.reset();
    const PictureOrigin origin = m_state.LastOrigin;
    const QString entry = m_state.LastEntry;
    const ReadTarget target = readTarget();
    const QString what = m_state.LastSource + QStringLiteral(" again");
    PictureReader::Read read;
    if (!origin.file.isEmpty())
        read = [readFile = m_seams.readPictureFile, file = origin.file.toStdString(), target] {
            return readFile(file, target);
        };
    else
        read = [data = origin.data, target] { return ReadPictureData(*data, target); };
    readPicture(what, std::move(read), [this, entry, origin, what](Result<SourcePicture> result) {
        if (!result) {
            m_reading.refusals << what + u' ' + ToQString(result.error());
            return;
        }
        // Converted only while it is still the picture the options tune.
        if (m_state.LastEntry != entry || m_state.LastOrigin.file != origin.file
            || m_state.LastOrigin.data != origin.data)
            return;
        m_state.LastPicture = std::move(*result);
        reconvertLastPicture();
    });
}

// Direct binary search takes longer than a slider step may: the frame it
// starts from is shown at once, and the search runs beside the window's
// thread; a newer step cancels it. Its own frame, log, code and entry follow
// when it ends, so what is stored and written is always the search's.
void Window1::searchBeside(const ConversionSettings& settings)
{
    ConversionSettings start = settings;
    start.dither = kDbsStart;
    const ConversionResult first = ConvertPicture(*m_state.LastPicture, start, &m_placementCache);
    setCanvasPicture(ToQImage(first.workingFrame));
    m_pendingSearch = PendingSearch{*m_state.LastPicture, settings, m_state.LastEntry, m_state.LastSource};
    showStatus(QStringLiteral("%1: searching for the best dots…").arg(m_state.LastEntry));
    m_search.start(*m_state.LastPicture, settings, [this](std::optional<ConversionResult> result) {
        const PendingSearch search = *std::exchange(m_pendingSearch, std::nullopt);
        if (!result) {
            showStatus(QStringLiteral("%1 could not be searched: out of memory").arg(search.entry));
            return;
        }
        storeConversion(search.entry, search.picture, search.settings, search.source, Made::Picture, *result);
    });
}

// A search still under way is done here and now, before anything reads or
// replaces what it will store: the code area, the entry, the canvas.
void Window1::finishSearch()
{
    if (!m_pendingSearch)
        return;
    m_search.cancel();
    const PendingSearch search = *std::exchange(m_pendingSearch, std::nullopt);
    storeConversion(search.entry, search.picture, search.settings, search.source, Made::Picture,
        ConvertPicture(search.picture, search.settings, &m_placementCache));
}

void Window1::SliderBW_ValueChanged()
{
    const QScopedValueRollback step(m_sliderStep, true);
    reconvertLastPicture();
}
void Window1::cbCenter_ValueChanged()
{
    reconvertLastPicture();
}
void Window1::rbBGColour_SelectionChanged(int)
{
    reconvertLastPicture();
}
void Window1::SliderZoom_ValueChanged()
{
    const QScopedValueRollback step(m_sliderStep, true);
    reconvertLastPicture();
}
void Window1::ditherSelector_SelectionChanged(int)
{
    reconvertLastPicture();
}
void Window1::cbSerpentine_ValueChanged()
{
    reconvertLastPicture();
}
void Window1::cbInvert_ValueChanged()
{
    reconvertLastPicture();
}
void Window1::SliderBrightness_ValueChanged()
{
    const QScopedValueRollback step(m_sliderStep, true);
    reconvertLastPicture();
}
void Window1::SliderContrast_ValueChanged()
{
    const QScopedValueRollback step(m_sliderStep, true);
    reconvertLastPicture();
}
void Window1::gammaSelector_SelectionChanged(int)
{
    reconvertLastPicture();
}

// Sets the threshold slider to the last picture's own threshold, as placed
// now; the slider's change converts it.
void Window1::pbAutoThreshold_Action()
{
    if (m_state.LastPicture)
        m_SliderBW->setValue(AutoThreshold(*m_state.LastPicture, optionSettings(), &m_placementCache));
}

// The font popups are read only when text is dropped; choosing a row changes nothing.
void Window1::fontSizeSelector_SelectionChanged(int) {}
void Window1::fontSelector_SelectionChanged(int) {}

} // namespace monoslate
