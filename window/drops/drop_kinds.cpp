/*
 * Sorts dragged or pasted data into text, picture or file, and settles a drop's action. KindOf
 * asks DroppedText first, then HasPictureData, then tests the names LocalFiles gives, so data
 * offering several kinds is classed by the first that fits. DroppedText parts local files from
 * links, because text naming the files is set aside while links stand in for missing text.
 */
#include "drops/drop_kinds.h"

#include "drops/picture_data.h"
#include "file_type.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace monoslate {

namespace {

bool onlyNamesTheFiles(const QString& text, const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return false;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return false;
    for (QString line : lines) {
        line = line.trimmed();
        // File managers write paths or URIs, percent-encoded or not.
        const QUrl asUrl(line);
        // Every line must name some file, but not every file needs a line: with /a/x.png and
        // /a/y.png dragged, the text "/a/x.png" alone still counts as only naming them.
        const bool names = std::any_of(urls.begin(), urls.end(), [&](const QUrl& url) {
            return asUrl == url || line == url.toString() || (url.isLocalFile() && line == url.toLocalFile());
        });
        if (!names)
            return false;
    }
    return true;
}

} // namespace

QString DroppedText(const QMimeData& data)
{
    QList<QUrl> files, links;
    for (const QUrl& url : data.urls())
        (url.isLocalFile() ? files : links) << url;
    if (data.hasText()) {
        const QString text = data.text();
        if (!text.isEmpty() && !onlyNamesTheFiles(text, files))
            return text;
    }
    // Without links the result is empty, which is how KindOf learns to go on to pictures and
    // files.
    QStringList addresses;
    for (const QUrl& link : links)
        addresses << link.toString();
    return addresses.join(u'\n');
}

QString FirstFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

QList<QByteArray> LocalFiles(const QMimeData& data)
{
    QList<QByteArray> files;
    for (const QUrl& url : data.urls()) {
        // toLocalFile() would turn bytes that are not UTF-8 into U+FFFD.
        if (url.isLocalFile())
            files << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    }
    return files;
}

bool AnswerCopy(QDropEvent* event)
{
    // A drag that offers only Move is refused: accepting it as Move could make its source remove
    // what was dragged.
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

DropKind KindOf(const QMimeData& data, const FileType& accepted)
{
    if (!DroppedText(data).isEmpty())
        return DropKind::Text;
    if (HasPictureData(data))
        return DropKind::Picture;
    const QList<QByteArray> files = LocalFiles(data);
    if (std::any_of(
            files.begin(), files.end(), [&](const QByteArray& f) { return accepted.matches(QFile::decodeName(f)); }))
        return DropKind::File;
    return DropKind::None;
}

} // namespace monoslate
