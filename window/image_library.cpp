/*
 * Keeps frame texts in a hash by name, beside a list that gains each name once, when it is first
 * inserted.
 */
#include "image_library.h"

namespace monoslate {

void ImageLibrary::insert(const QString& name, const QString& frameText)
{
    auto it = m_texts.find(name);
    if (it == m_texts.end()) {
        m_names.append(name);
        m_texts.insert(name, frameText);
    } else {
        *it = frameText;
    }
}

QString ImageLibrary::value(const QString& name, const QString& fallback) const
{
    return m_texts.value(name, fallback);
}

} // namespace monoslate
