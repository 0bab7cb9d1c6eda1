#pragma once

#include <QString>

#include <memory>
#include <string>

namespace monoslate {

// The code view's text. A conversion's code is ASCII, two megabytes for the
// largest panels: it is kept as the bytes the core wrote, shared with the
// library that keeps them too, and widened into a QString only when the
// whole text is asked for as one or the user changes it. Rows in view are
// read from the bytes as they are.
class ViewText {
public:
    ViewText() = default;
    ViewText(QString text) : m_string(std::move(text)) {} // NOLINT: any QString is a text to show
    // Bytes known to be ASCII, kept as they are.
    static ViewText FromAscii(std::string ascii);

    qsizetype size() const { return m_ascii ? qsizetype(m_ascii->size()) : m_string.size(); }
    bool isEmpty() const { return size() == 0; }
    QChar at(qsizetype i) const { return m_ascii ? QChar(char16_t((*m_ascii)[std::size_t(i)])) : m_string.at(i); }
    QString sliced(qsizetype position, qsizetype length) const;
    qsizetype indexOf(QChar c) const;
    qsizetype lastIndexOf(QChar c) const;

    // The ASCII bytes, while the text is kept as them.
    const std::string* ascii() const { return m_ascii.get(); }
    // The whole text as one QString, widened the first time it is asked for.
    const QString& string() const;
    void replace(qsizetype position, qsizetype length, const QString& by);

    friend bool operator==(const ViewText& a, const ViewText& b);

private:
    // Widening is no change of the text: both may change when it is read.
    mutable std::shared_ptr<const std::string> m_ascii; // until widened
    mutable QString m_string;
};

} // namespace monoslate
