#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <vector>

// A list of 8-bit lines, as a text panel holds them. The lines lie one after another in a
// single buffer, so a document of a million lines costs one allocation, not a million.
class TStrings
{
public:
    struct Span
    {
        qsizetype offset = 0;
        qsizetype length = 0;
    };

    TStrings() = default;
    // Takes a buffer and the places of its lines; each span must lie inside the buffer.
    TStrings(QByteArray buffer, std::vector<Span> spans);

    qsizetype count() const { return qsizetype(m_spans.size()); }
    bool isEmpty() const { return m_spans.empty(); }
    QByteArrayView line(qsizetype index) const;
    // The bytes of all lines, each followed by separator.
    QByteArray joined(QByteArrayView separator) const;

    void add(QByteArrayView line);
    // Appends every line of other; an empty list simply takes other's buffer over.
    void addAll(TStrings &&other);
    void clear();

    // Called after every change; the panel that owns the list redraws from it.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void changed();

    QByteArray m_buffer;
    std::vector<Span> m_spans;
    std::function<void()> m_onChange;
};
