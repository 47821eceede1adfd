#include "text/tstrings.h"

TStrings::TStrings(QByteArray buffer, std::vector<Span> spans)
    : m_buffer(std::move(buffer)), m_spans(std::move(spans))
{}

QByteArrayView TStrings::line(qsizetype index) const
{
    const Span &span = m_spans.at(size_t(index));
    return QByteArrayView(m_buffer.constData() + span.offset, span.length);
}

QByteArray TStrings::joined(QByteArrayView separator) const
{
    qsizetype total = 0;
    for (const Span &span : m_spans)
        total += span.length + separator.size();
    QByteArray result;
    result.reserve(total);
    for (const Span &span : m_spans) {
        result.append(m_buffer.constData() + span.offset, span.length);
        result.append(separator);
    }
    return result;
}

void TStrings::add(QByteArrayView line)
{
    // A line taken from this very list must be copied before the buffer may move.
    const bool inside = !m_buffer.isEmpty() && line.data() >= m_buffer.constData() &&
                        line.data() < m_buffer.constData() + m_buffer.size();
    const QByteArray copy = inside ? line.toByteArray() : QByteArray();
    const QByteArrayView bytes = inside ? QByteArrayView(copy) : line;

    m_spans.push_back({m_buffer.size(), bytes.size()});
    m_buffer.append(bytes);
    changed();
}

void TStrings::addAll(TStrings &&other)
{
    if (m_spans.empty()) {
        m_buffer = std::move(other.m_buffer);
        m_spans = std::move(other.m_spans);
    } else {
        const qsizetype base = m_buffer.size();
        m_buffer.append(other.m_buffer);
        m_spans.reserve(m_spans.size() + other.m_spans.size());
        for (const Span &span : other.m_spans)
            m_spans.push_back({base + span.offset, span.length});
    }
    other.m_buffer.clear();
    other.m_spans.clear();
    changed();
}

void TStrings::clear()
{
    m_buffer.clear();
    m_spans.clear();
    changed();
}

void TStrings::changed()
{
    if (m_onChange)
        m_onChange();
}
