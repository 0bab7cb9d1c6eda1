#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace monoslate {

// What assistive technology reads of a code view: an editable, multi-line
// text with its cursor and selection, as it would of any text editor.
QAccessibleInterface* CodeViewAccess(const QString& className, QObject* object);

} // namespace monoslate
