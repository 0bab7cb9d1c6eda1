// The code area's glue: the user's edits read back into a frame, and the
// program's own writes.
#include "window1.h"

#include "canvas/canvas.h"
#include "code/call_bar.h"
#include "code/code_area.h"
#include "library/library.h"
#include "output/code_options.h"
#include "panel/panel_bar.h"
#include "qt_bridge.h"
#include "text/text.h"

#include <QKeySequence>
#include <QStatusBar>
#include <QTimer>

namespace monoslate {

// The user's edits: typed, pasted, dropped, cut or undone. The text is
// previewed; only a bare byte list that holds a frame of one plane, for
// Monoslate's own arrays, is turned into a declaration, in place (a frame of two planes takes two, which a
// bare list cannot say where to part). A text that holds a declaration
// already (the program's own output, with or without the partial block) is
// left as the user made it.
void Window1::taData_TextChanged()
{
    // A long text is read when typing pauses, so that no key waits for it;
    // what arrives whole (a paste, a drop, an undo) is read at once.
    if (!m_code->isInserting() && !m_code->isReplaying() && m_code->content().size() > kReadAtOnce) {
        m_pausedRead->start(kTypingPause);
        return;
    }
    readCode(m_code->isInserting() ? CountReport::MessageBox : CountReport::StatusLine);
}

void Window1::readCode(CountReport report)
{
    m_pausedRead->stop();
    const QString text = m_code->toPlainText();
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) {
        showStatus({});
        return;
    }
    ToUtf8(trimmed, m_codeUtf8);
    const std::string& utf8 = m_codeUtf8;
    // An undo or redo brings back a text as it was, never to be wrapped.
    if (Code2Image(utf8, report) && !m_code->isReplaying() && !HoldsDeclaration(utf8) && m_panel->format().planes == 1
        && targetText().target == Target::Monoslate) {
        m_code->declareInPlace(
            ToQString(FormatContents(utf8, ToUtf8(m_library->chosen()), FrameByteCount(m_panel->format()))),
            trimmed.data() - text.constData(), trimmed.size());
        // Named by the line it now stands on.
        showOddTokens(ToUtf8(m_code->toPlainText()));
    }
}

// A stored frame shown as the program's own write: previewed, and written
// as a declaration named after its image.
void Window1::showLibraryText(const QString& frameText, const QString& name)
{
    const QStringView trimmed = QStringView(frameText).trimmed();
    Code2Image(trimmed);
    writeCode(ToQString(FormatContents(ToUtf8(trimmed), ToUtf8(name), CountTokens(ToUtf8(trimmed)))));
}

void Window1::writeCode(const ViewText& text)
{
    m_pausedRead->stop(); // what the user typed is gone
    m_code->setCode(text);
}

bool Window1::Code2Image(QStringView text, CountReport report)
{
    return Code2Image(ToUtf8(text), report);
}

bool Window1::Code2Image(std::string_view utf8, CountReport report)
{
    const ParsedFrame parsed = ParseTargetText(utf8, m_panel->format(), m_panel->target().target);
    if (!parsed.frame) {
        reportCount(parsed.tokenCount, report);
        return false;
    }
    showOddTokens(utf8);
    m_canvas->setPicture(FrameImage(RenderFrame(*parsed.frame)));
    showCall(*parsed.frame);
    return true;
}

// The bytes stand as read; a token that is not a hexadecimal byte (a decimal
// list, a stray word) is named with its line, since it was read as something.
void Window1::showOddTokens(std::string_view codeText)
{
    // A target's text is read by its 0x.. bytes alone.
    if (targetText().target != Target::Monoslate) {
        showStatus({});
        return;
    }
    const std::optional<SuspiciousToken> odd = FirstSuspiciousToken(codeText, m_panel->format());
    showStatus(odd ? ToQString(SuspiciousTokenLine(*odd)) : QString());
}

void Window1::reportCount(qint64 tokenCount, CountReport report)
{
    const qint64 expected = FrameByteCount(m_panel->format());
    if (report == CountReport::StatusLine) {
        showStatus(ToQString(ByteCountLine(tokenCount, expected)));
        return;
    }
    showStatus({});
    m_seams.showMessage(this, ToQString(ByteCountMessage(tokenCount, expected)));
}

void Window1::showStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

// When a write put the user's own text one step back, the status line says
// how to get it again.
QString Window1::withUndoHint(const QString& status) const
{
    if (!m_code->userTextBehind())
        return status;
    return status + (status.isEmpty() ? QString() : QStringLiteral(". "))
        + QStringLiteral("Your edit of the code is one Undo away (%1)")
              .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
}

// A picture's code as the code area shows it: for the target, with the code
// options chosen, as monoslate-cli convert writes it.
std::string Window1::codeText(const ConversionResult& result, const std::string& frameList, const QString& name) const
{
    const TargetText target = targetText();
    const Language language = LanguageOf(target.target);
    if (m_codeOptions->areDefault(language))
        return PictureText(result, frameList, ToUtf8(name), target);
    FramesFileOptions options = m_codeOptions->options(language);
    options.target = target.target;
    options.display = target.display;
    const NamedConversion picture{ToUtf8(name), result};
    return FramesFileText({&picture, 1}, options);
}

std::optional<QString> Window1::animationTable(AnimationTable& made) const
{
    const std::optional<SourcePicture>& picture = m_session->picture();
    const QString shown = m_library->chosen();
    if (!picture || !picture->animation || shown.isEmpty() || m_session->entry() != shown
        || TextTargetOf(m_panel->target().target) != Target::Monoslate)
        return std::nullopt;
    // The user's edit of the code is theirs to save as it stands.
    if (m_library->images().code(shown) != m_code->content())
        return std::nullopt;
    const PictureConversion* conversion = m_library->images().conversion(shown);
    if (!conversion)
        return std::nullopt;
    made.frames = int(picture->animation->frames.size());
    made.cut = picture->animation->cut;
    // A table whose text the window could not read back is not made: the
    // frame shown is written instead, and the status line says why.
    if (made.frames * FrameByteCount(conversion->settings.format) > kMaxFrameTableBytes) {
        made.tooLarge = true;
        return std::nullopt;
    }
    FrameTable table;
    std::optional<ConversionResult> first;
    for (const AnimationFrame& frame : picture->animation->frames) {
        ConversionResult result = ConvertPicture(frame.picture, conversion->settings);
        table.frames.push_back(result.frame);
        table.delaysMs.push_back(frame.delayMs);
        if (!first)
            first = std::move(result);
    }
    FramesFileOptions options = m_codeOptions->options(Language::C);
    options.frameTables = true;
    const NamedConversion named{ToUtf8(shown), std::move(*first), std::move(table)};
    return ToQString(FramesFileText({&named, 1}, options));
}

// How the code area writes a picture for the panel bar's target.
TargetText Window1::targetText() const
{
    TargetText text;
    text.target = TextTargetOf(m_panel->target().target);
    text.display = m_panel->target().display;
    return text;
}

// The call under the code area draws the frame the code holds, named after
// the image shown.
void Window1::showCall(const Frame& frame)
{
    ConversionResult drawn;
    drawn.frame = frame;
    const QString name = m_library->chosen().isEmpty() ? QStringLiteral("frame") : m_library->chosen();
    m_call->show(ToQString(TargetCall(drawn, ToUtf8(name), targetText())));
}

} // namespace monoslate
