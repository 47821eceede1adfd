// Plain pictures: the cover, the word box and word table of the Use of
// English tasks, and the answer sheet layout of the Writing section.
#include "paint.h"
#include "pictures.h"

#include <QFontMetricsF>
#include <QStringList>
#include <vector>

namespace {
const QString kSans = QStringLiteral("Liberation Sans");

struct Cell
{
    int left;  // first pixel column inside the cell
    int right; // last pixel column inside the cell
    QStringList lines;
};

// White sheet with a 2-pixel orange frame and 2-pixel orange rules; each
// rule is given by its first column. Text is drawn after the rules and kept
// clear of them, so the rules stay exactly orange.
QImage framedCells(QSize size, const std::vector<int> &rules, const std::vector<Cell> &cells,
                   const QFont &font, double lineHeight, double firstBaseline)
{
    QImage img = canvas(size, Colours::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(Qt::black);
    for (const Cell &cell : cells) {
        p.save();
        p.setClipRect(QRect(cell.left, 2, cell.right - cell.left + 1, size.height() - 4));
        for (int i = 0; i < cell.lines.size(); ++i)
            p.drawText(QPointF(cell.left + 6, firstBaseline + i * lineHeight), cell.lines[i]);
        p.restore();
    }
    const int w = size.width(), h = size.height();
    p.fillRect(0, 0, w, 2, Colours::orange);
    p.fillRect(0, h - 2, w, 2, Colours::orange);
    p.fillRect(0, 0, 2, h, Colours::orange);
    p.fillRect(w - 2, 0, 2, h, Colours::orange);
    for (int x : rules)
        p.fillRect(x, 0, 2, h, Colours::orange);
    return img;
}

QFont sheetFont(double px, int weight)
{
    QFont f = pixelFont(kSans, px, weight);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}
} // namespace

QImage drawCover(QSize size)
{
    return canvas(size, Colours::orange);
}

QImage drawWordBox(QSize size)
{
    const std::vector<Cell> cells{
        {2, 155, {"schooling", "private schools", "vocational school"}},
        {158, 300, {"\"A-level\" exams", "primary school", "collage"}},
        {303, 463, {"graduation exams", "'junior high'", "'senior high'"}},
        {466, size.width() - 3, {"secundary school", "GCSE exams"}},
    };
    return framedCells(size, {156, 301, 464}, cells, sheetFont(16, QFont::Normal), 21, 20);
}

QImage drawWordTable(QSize size)
{
    const std::vector<Cell> cells{
        {2, 187, {"junior high school", "sixth form", "sixth grade", "GCSE"}},
        {190, 429, {"Harrow", "senior high school", "most soravin for free", "entrance exams"}},
        {432,
         size.width() - 3,
         {"prefects", "A-level exams", "very broad soravin", "private schools"}},
    };
    return framedCells(size, {188, 430}, cells, sheetFont(17, QFont::Bold), 24.5, 22);
}

QImage drawLayoutSheet(QSize size)
{
    QImage img = canvas(size, Colours::white);
    QPainter p(&img);
    const QColor black(0x10, 0x10, 0x10), grey(0x80, 0x80, 0x80), ink(0x9A, 0x0A, 0x12);
    auto hline = [&](int x0, int x1, int y, const QColor &c) {
        p.fillRect(x0, y, x1 - x0 + 1, 1, c);
    };
    auto vline = [&](int x, int y0, int y1, const QColor &c) {
        p.fillRect(x, y0, 1, y1 - y0 + 1, c);
    };
    auto box = [&](int x0, int y0, int x1, int y1) {
        hline(x0, x1, y0, black);
        hline(x0, x1, y1, black);
        vline(x0, y0, y1, black);
        vline(x1, y0, y1, black);
    };
    box(5, 4, 427, 18);   // heading line
    box(5, 24, 428, 556); // answer box
    for (int i = 0; i < 20; ++i)
        hline(6, 427, 70 + 24 * i, grey);

    // Word-count marks: a hand-drawn stroke that carries the rule past the
    // box, with the note written just above it.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont script = pixelFont(QStringLiteral("Z003"), 17, QFont::Normal, true);
    struct Mark
    {
        int rule;
        QString text;
    };
    for (const Mark &m :
         {Mark{12, "cca 120 slov"}, Mark{15, "cca 150 slov"}, Mark{18, "cca180 slov"}}) {
        const int y = 70 + 24 * (m.rule - 1);
        hline(429, 458, y, ink);
        p.setPen(QPen(withAlpha(ink, 120), 0.8));
        p.drawLine(QPointF(430, y + 0.9), QPointF(456, y + 1.3));
        QPainterPath text;
        text.addText(0, 0, script, m.text);
        const double scale = std::min(1.0, 84.0 / text.boundingRect().width());
        QTransform t;
        t.translate(435 - text.boundingRect().left() * scale, y - 4);
        t.scale(scale, scale);
        p.fillPath(t.map(text), ink);
    }
    return img;
}
