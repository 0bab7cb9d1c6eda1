// The image library and the code area: opening, choosing an image, parsing
// and rewriting the code text, and storing conversions.
#include "window1.h"

#include "code_text.h"
#include "conversion.h"
#include "format_contents.h"
#include "frame_text.h"
#include "samples/sample_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>

namespace monoslate {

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
}

void Window1::imageSelector_SelectionChanged(int row)
{
    if (row < 0)
        return;
    const QString text = m_state.Images.value(m_imageSelector->itemText(row), QStringLiteral("?"));
    if (text == u"?")
        return;
    // Written with RefreshTaData raised: the text handler previews and formats it.
    setCodeText(text);
}

void Window1::taData_TextChanged()
{
    if (!m_state.RefreshTaData)
        return;
    const QString text = m_taData->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    Code2Image(text);
    // Declares as many items as the text holds: 10,800 for any text the
    // preview accepts, so a pasted or chosen frame gets a correct length.
    writeCodeArea(FormatContents(text, m_imageSelector->currentIndex() < 0 ? QString() : m_imageSelector->currentText(),
                                 CountTokens(text)));
}

void Window1::Code2Image(const QString& text)
{
    const ParsedFrame parsed = ParseFrameText(text);
    if (!parsed.frame) {
        m_seams.showMessage(this, ByteCountMessage(parsed.tokenCount));
        return;
    }
    setCanvasPicture(RenderFrame(*parsed.frame));
}

QString Window1::FormatContents(const QString& byteList, const QString& name, qint64 count) const
{
    return monoslate::FormatContents(byteList, name, count);
}

void Window1::HandlePicture(const SourcePicture& picture)
{
    m_lb1->clear();
    const ConversionSettings settings{m_SliderBW->value(), m_SliderZoom->value(), m_cbCenter->isChecked(),
                                      SelectedIndex(m_rbBGColour)};
    const ConversionResult result = ConvertPicture(picture, settings, &m_placementCache);
    m_lb1->addItems(result.logRows);
    setCanvasPicture(result.workingFrame);

    QString name;
    if (m_state.IsDrop) {
        name = QStringLiteral("Image_%1").arg(m_state.Images.size() + 1);
        m_state.Images.insert(name, result.frameByteList);
        m_imageSelector->addItem(name);
        // Runs the selection handler, which loads the stored list into the
        // code area; the text written below replaces it.
        m_imageSelector->setCurrentIndex(m_imageSelector->count() - 1);
    } else {
        name = m_imageSelector->currentIndex() < 0 ? QString() : m_imageSelector->currentText();
        m_state.Images.insert(name, result.frameByteList);
    }
    // The frame's declaration and the partial block, in one write.
    m_state.LastIndex = LastDeclaredIndex(result);
    writeCodeArea(CodeAreaText(result, name));
}

// The option controls convert the last dropped file again, into the
// selected image; before any file drop they change nothing.
void Window1::reconvertLastPicture()
{
    if (m_state.LastPicture)
        HandlePicture(*m_state.LastPicture);
}

void Window1::SliderBW_ValueChanged() { reconvertLastPicture(); }
void Window1::cbCenter_ValueChanged() { reconvertLastPicture(); }
void Window1::rbBGColour_SelectionChanged(int) { reconvertLastPicture(); }
void Window1::SliderZoom_ValueChanged() { reconvertLastPicture(); }

// The font popups are read only when text is dropped; choosing a row changes nothing.
void Window1::fontSizeSelector_SelectionChanged(int) {}
void Window1::fontSelector_SelectionChanged(int) {}

} // namespace monoslate
