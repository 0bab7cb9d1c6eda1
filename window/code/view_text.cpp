/*
 * Keeps a text in one of two forms, shared ASCII bytes or a QString, and answers each read from
 * the form in force. While m_ascii is set it is the text, and m_string is not read. string() moves
 * the text into m_string and lets go of the bytes, and replace() goes through it first, so an edit
 * leaves bytes shared with copies untouched.
 */
#include "code/view_text.h"

#include <QLatin1StringView>

#include <cstring>

namespace monoslate {

namespace {

QLatin1StringView latin1(const std::string& bytes)
{
    return QLatin1StringView(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

ViewText ViewText::FromAscii(std::string ascii)
{
    ViewText text;
    text.m_ascii = std::make_shared<const std::string>(std::move(ascii));
    return text;
}

QString ViewText::sliced(qsizetype position, qsizetype length) const
{
    if (m_ascii)
        return QString(latin1(*m_ascii).sliced(position, length));
    return m_string.sliced(position, length);
}

qsizetype ViewText::indexOf(QChar c) const
{
    if (!m_ascii)
        return m_string.indexOf(c);
    // memchr compares a single byte, so U+0141 would be found as 'A' (0x41) without the test for
    // ASCII.
    const void* found = c.unicode() < 0x80 ? std::memchr(m_ascii->data(), c.unicode(), m_ascii->size()) : nullptr;
    return found ? static_cast<const char*>(found) - m_ascii->data() : -1;
}

qsizetype ViewText::lastIndexOf(QChar c) const
{
    if (!m_ascii)
        return m_string.lastIndexOf(c);
    const std::size_t found = c.unicode() < 0x80 ? m_ascii->rfind(char(c.unicode())) : std::string::npos;
    return found == std::string::npos ? -1 : qsizetype(found);
}

const QString& ViewText::string() const
{
    if (m_ascii) {
        m_string = QString(latin1(*m_ascii));
        // A pointer got earlier from ascii() dangles after this unless another owner holds the
        // bytes.
        m_ascii.reset();
    }
    return m_string;
}

void ViewText::replace(qsizetype position, qsizetype length, const QString& by)
{
    string();
    m_string.replace(position, length, by);
}

bool operator==(const ViewText& a, const ViewText& b)
{
    if (a.m_ascii && b.m_ascii)
        return a.m_ascii == b.m_ascii || *a.m_ascii == *b.m_ascii;
    if (a.m_ascii)
        return b.m_string == latin1(*a.m_ascii);
    if (b.m_ascii)
        return a.m_string == latin1(*b.m_ascii);
    return a.m_string == b.m_string;
}

} // namespace monoslate
