#pragma once

#include <QString>
#include <QStringView>

namespace monoslate {

// The body's line breaking: every run of sixteen consecutive items, an item
// being "0x", any two characters other than a line feed, and ",", with nothing
// between the items, becomes two spaces, the run and a line feed. Runs are
// taken from left to right without overlapping; all other text is kept as it
// is. A byte list written by Monoslate thus becomes indented lines of sixteen
// items and one unindented last line holding the remaining one to sixteen.
QString BreakLines(QStringView text);

// The C array declaration of a byte list:
//   unsigned char g<name>[<count>] = {
//   <the byte list after BreakLines>
//   };
// with single line feeds and nothing after "};". The count is written as
// given; the items are not counted.
QString FormatContents(QStringView byteList, QStringView name, qint64 count);

} // namespace monoslate
