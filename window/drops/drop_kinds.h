#pragma once

#include <QString>

class QDropEvent;
class QMimeData;

namespace monoslate {

struct FileType;

// The kinds of drop the canvas takes, in the order a drop is tested.
enum class DropKind { None, Text, Picture, File };

// What decides a drop: text first, then picture data, then files of which
// one at least is of the accepted type.
DropKind KindOf(const QMimeData& data, const FileType& accepted);

// The text a drop carries: its own text, or else the addresses of the web
// links dragged (a browser's link drag). File managers also offer the
// dragged files' paths as text; text that only names the dragged files is
// no text.
QString DroppedText(const QMimeData& data);

// The local path of the drag's first file.
QString FirstFile(const QMimeData& data);

// The drag's local files, in order, as the system names them: the bytes the
// URL's percent-encoding holds, which need not be UTF-8.
QList<QByteArray> LocalFiles(const QMimeData& data);

// Makes a drag that its target accepts answer Copy, so that the program it
// comes from keeps what was dragged; one that cannot be copied is refused.
// Returns whether the drag stays accepted.
bool AnswerCopy(QDropEvent* event);

} // namespace monoslate
