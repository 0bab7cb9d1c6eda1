#pragma once

#include <QString>

class QMimeData;

namespace monoslate {

struct FileType;

// The kinds of drop the canvas takes, in the order a drop is tested.
enum class DropKind { None, Text, Picture, File };

// What decides a drop: text first, then picture data, then a file of the
// accepted type. Only the first file of a multi-file drag counts. File
// managers also offer the dropped files' paths as text; text that only
// names the dropped files is not a text drop.
DropKind KindOf(const QMimeData& data, const FileType& accepted);

// The local path of the drag's first file.
QString FirstFile(const QMimeData& data);

} // namespace monoslate
