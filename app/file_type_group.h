#pragma once

#include "file_type.h"

#include <QList>

namespace monoslate {

// The declared picture file types. The desktop learns of them from the
// installed desktop entry (the MIME types of every format); the window takes
// AcceptedType for the files it converts.
class FileTypeGroup1 {
public:
    // Declares the types; start-up calls it once, before the application object exists.
    static void _Initialize();
    static const FileType& AcceptedType();
    static const QList<const FileType*>& pAllFileTypes();
};

} // namespace monoslate
