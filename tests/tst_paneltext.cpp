// Every text panel of every window tells assistive tools where each of its characters stands:
// the box of each character on the screen as the panel draws it (the caret before the character
// and the caret after it, on every row as wrapped, and wherever the panel is scrolled), the
// character at a point of the screen, the caret's box as the caret moves, the rows of the text,
// and the scrolling to a character.
#include "testsupport.h"
#include "toolkit/controls.h"
#include "toolkit/tform.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

class TestPanelText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void characterBoxes_data();
    void characterBoxes();
    void caretBox_data();
    void caretBox();
    void rows_data();
    void rows();
    void scrollToCharacter();
    void outsideTheText();
    void answerFields_data();
    void answerFields();

private:
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<StartedProgram> m_program;
};

namespace {

// Lines of every sort a panel shows: short and long ones that wrap, an empty one, accents and
// a tab, and enough of them that a panel with a scroll bar scrolls.
QStringList fixtureLines()
{
    QStringList lines = {
        QStringLiteral("Školní systém v USA"),
        QString(),
        QStringLiteral("In the USA, children start school at the age of five or six; most of them "
                       "go to public schools, which are free and run by the school district."),
        QStringLiteral("a\tb"),
        QStringLiteral("Žák, učitel, ředitel: přijímací zkoušky."),
    };
    // Far more rows than a panel shows, some of them many panels' heights away.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Line %1 of the text, long enough to be a sentence.").arg(i);
    return lines;
}

TMemo *panelNamed(const QString &name)
{
    const QString window = name.section(u'.', 0, 0), control = name.section(u'.', 1);
    for (TForm *form : Application->Forms()) {
        if (QLatin1String(form->metaObject()->className()) == window)
            return form->findChild<TMemo *>(control);
    }
    return nullptr;
}

// The panel shown in its window with the fixture lines, the caret at the start.
QPlainTextEdit *shownPanel(const QString &name)
{
    TMemo *panel = panelNamed(name);
    if (!panel)
        return nullptr;
    panel->lines().clear();
    static_cast<TForm *>(panel->window())->Show();
    settle();
    QPlainTextEdit *editor = panel->editor();
    // The lines are set on the editor itself: the panel's lines are 8-bit, the fixture has
    // letters of any code page, and what is measured here is the editor's drawing.
    editor->setPlainText(fixtureLines().join(u'\n'));
    settle();
    return editor;
}

QTextCursor caretAt(QPlainTextEdit *editor, int offset)
{
    QTextCursor caret(editor->document());
    caret.setPosition(offset);
    return caret;
}

// The caret's place at offset as the panel draws it, on the screen.
QRect caretOnScreen(QPlainTextEdit *editor, int offset)
{
    const QRect caret = editor->cursorRect(caretAt(editor, offset));
    return QRect(editor->viewport()->mapToGlobal(caret.topLeft()), caret.size());
}

// Whether offset and the one after it are on one row of the panel.
bool sameRow(QPlainTextEdit *editor, int offset)
{
    const QTextBlock block = editor->document()->findBlock(offset);
    if (offset + 1 >= block.position() + block.length())
        return false;
    const QTextLayout *layout = block.layout();
    return layout->lineForTextPosition(offset - block.position()).lineNumber() ==
           layout->lineForTextPosition(offset + 1 - block.position()).lineNumber();
}

// Every panel of every window, by its window's class and its name.
void addPanelRows(bool scrolled)
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("scrolledTo");
    for (TForm *form : Application->Forms()) {
        for (TMemo *panel : form->findChildren<TMemo *>()) {
            const QString name =
                QLatin1String(form->metaObject()->className()) + u'.' + panel->objectName();
            QTest::newRow(qPrintable(name)) << name << 0;
            // Scrolled to the middle of the text and to its end.
            if (scrolled && panel->hasScrollBar()) {
                QTest::newRow(qPrintable(name + QStringLiteral(" scrolled"))) << name << 12;
                QTest::newRow(qPrintable(name + QStringLiteral(" at the end"))) << name << 1000;
            }
        }
    }
}

} // namespace

void TestPanelText::initTestCase()
{
    QAccessible::setActive(true);
    m_folder = std::make_unique<DataFolder>();
    m_folder->copySampleData();
    m_program = std::make_unique<StartedProgram>(m_folder->path());
}

void TestPanelText::cleanupTestCase()
{
    m_program.reset();
    m_folder.reset();
}

void TestPanelText::characterBoxes_data()
{
    addPanelRows(true);
}

void TestPanelText::characterBoxes()
{
    QFETCH(QString, panel);
    QFETCH(int, scrolledTo);
    QPlainTextEdit *editor = shownPanel(panel);
    QVERIFY(editor);
    editor->verticalScrollBar()->setValue(scrolledTo);
    settle();
    if (scrolledTo > 0)
        QVERIFY(editor->verticalScrollBar()->value() > 0);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    const int count = text->characterCount();
    QCOMPARE(count, editor->toPlainText().size());
    const QRect viewport(editor->viewport()->mapToGlobal(QPoint(0, 0)), editor->viewport()->size());
    int hits = 0;
    for (int offset = 0; offset <= count; ++offset) {
        const QString where = QStringLiteral("character %1 (\"%2\")")
                                  .arg(offset)
                                  .arg(editor->toPlainText().mid(offset, 1));
        const QRect box = text->characterRect(offset);
        const QRect caret = caretOnScreen(editor, offset);
        // Each row is lower than the one before it by that row's height, however far away.
        if (offset > 0 && !sameRow(editor, offset - 1)) {
            const QRect above = text->characterRect(offset - 1);
            QVERIFY2(box.top() >= above.bottom() && box.top() <= above.bottom() + 2,
                     qPrintable(where + QStringLiteral(": at %1, the row above at %2 to %3")
                                            .arg(box.top())
                                            .arg(above.top())
                                            .arg(above.bottom())));
        }
        // Qt's caret place of a block stops counting two panels' heights away from what shows.
        if (qAbs(caret.center().y() - viewport.center().y()) > viewport.height())
            continue;
        // The box starts where the caret before the character stands, on the caret's row.
        QVERIFY2(box.left() == caret.left() && box.top() == caret.top() &&
                     qAbs(box.bottom() - caret.bottom()) <= 1,
                 qPrintable(where + QStringLiteral(": box (%1, %2, %3 x %4), caret (%5, %6, "
                                                   "%7 x %8)")
                                        .arg(box.x())
                                        .arg(box.y())
                                        .arg(box.width())
                                        .arg(box.height())
                                        .arg(caret.x())
                                        .arg(caret.y())
                                        .arg(caret.width())
                                        .arg(caret.height())));
        // It ends where the caret after it stands, when that is on the same row.
        if (sameRow(editor, offset))
            QVERIFY2(box.right() + 1 == caretOnScreen(editor, offset + 1).left(),
                     qPrintable(where));
        // Its middle, where it shows, is that character, whatever the scrolling.
        if (box.width() > 1 && viewport.contains(box.center())) {
            QVERIFY2(text->offsetAtPoint(box.center()) == offset,
                     qPrintable(where + QStringLiteral(": the point (%1, %2) gives %3")
                                            .arg(box.center().x())
                                            .arg(box.center().y())
                                            .arg(text->offsetAtPoint(box.center()))));
            ++hits;
        }
    }
    // Some characters show in every panel, on more than one row.
    QVERIFY(hits > 10);
    // A point of the panel below the text, or outside the panel, is no character.
    QCOMPARE(text->offsetAtPoint(viewport.topLeft() - QPoint(5, 5)), -1);
    const QRect last = text->characterRect(count);
    if (viewport.contains(last.bottomLeft() + QPoint(0, last.height())))
        QCOMPARE(text->offsetAtPoint(last.bottomLeft() + QPoint(0, last.height())), -1);
}

void TestPanelText::caretBox_data()
{
    addPanelRows(false);
}

void TestPanelText::caretBox()
{
    // The caret's box, which a magnifier follows, is the caret's place as the caret moves down
    // the text, row by row, and the panel scrolls along.
    QFETCH(QString, panel);
    QPlainTextEdit *editor = shownPanel(panel);
    QVERIFY(editor);
    editor->setFocus();
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    QVERIFY(text);
    QSet<int> rowsSeen;
    int previous = -1;
    for (int step = 0; step < 60 && text->cursorPosition() != previous; ++step) {
        previous = text->cursorPosition();
        const QRect caret = editor->cursorRect();
        const QRect box = text->characterRect(text->cursorPosition());
        QCOMPARE(box.topLeft(), editor->viewport()->mapToGlobal(caret.topLeft()));
        rowsSeen.insert(box.top());
        editor->moveCursor(QTextCursor::Down);
        settle();
    }
    QVERIFY2(rowsSeen.size() > 3, qPrintable(QString::number(rowsSeen.size())));
    if (TMemo *memo = panelNamed(panel); memo->hasScrollBar())
        QVERIFY(editor->verticalScrollBar()->value() > 0);
}

void TestPanelText::rows_data()
{
    addPanelRows(false);
}

void TestPanelText::rows()
{
    // A row is the text of one row of the panel as wrapped, with the line break that ends it.
    QFETCH(QString, panel);
    QPlainTextEdit *editor = shownPanel(panel);
    QVERIFY(editor);
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    QStringList expected, told;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        // Laid out, as the panel lays out a block it shows.
        editor->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine row = layout->lineAt(i);
            QString shown = block.text().mid(row.textStart(), row.textLength());
            if (i == layout->lineCount() - 1 && block.next().isValid())
                shown += u'\n';
            expected << shown;
        }
    }
    int offset = 0, start = 0, end = 0;
    while (offset < text->characterCount()) {
        told << text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, offset);
        offset = end;
    }
    QCOMPARE(told, expected);
    // The row before the second one is the first, the row after the first the second.
    const int second = expected.first().size();
    QCOMPARE(text->textBeforeOffset(second, QAccessible::LineBoundary, &start, &end),
             expected.at(0));
    QCOMPARE(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), expected.at(1));
    QCOMPARE(text->textBeforeOffset(0, QAccessible::LineBoundary, &start, &end), QString());
}

void TestPanelText::scrollToCharacter()
{
    // Every panel with a scroll bar brings a character out of sight into view when asked, and
    // leaves the caret where it is.
    for (TForm *form : Application->Forms()) {
        for (TMemo *memo : form->findChildren<TMemo *>()) {
            if (!memo->hasScrollBar())
                continue;
            const QString name =
                QLatin1String(form->metaObject()->className()) + u'.' + memo->objectName();
            QPlainTextEdit *editor = shownPanel(name);
            QAccessibleTextInterface *text =
                QAccessible::queryAccessibleInterface(editor)->textInterface();
            const QRect viewport(editor->viewport()->mapToGlobal(QPoint(0, 0)),
                                 editor->viewport()->size());
            const int last = text->characterCount() - 1;
            QVERIFY2(!viewport.contains(text->characterRect(last)), qPrintable(name));
            text->scrollToSubstring(last, last + 1);
            settle();
            QVERIFY2(viewport.contains(text->characterRect(last)), qPrintable(name));
            QCOMPARE(text->cursorPosition(), 0);
            text->scrollToSubstring(0, 1);
            settle();
            QVERIFY2(viewport.contains(text->characterRect(0)), qPrintable(name));
        }
    }
}

void TestPanelText::outsideTheText()
{
    QPlainTextEdit *editor = shownPanel(QStringLiteral("TFormRead.Memo1"));
    QVERIFY(editor);
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    QCOMPARE(text->characterRect(-1), QRect());
    QCOMPARE(text->characterRect(text->characterCount() + 1), QRect());
    QVERIFY(!text->characterRect(text->characterCount()).isEmpty());
}

void TestPanelText::answerFields_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    for (TForm *form : Application->Forms()) {
        for (TEdit *field : form->findChildren<TEdit *>())
            QTest::newRow(qPrintable(QLatin1String(form->metaObject()->className()) + u'.' +
                                     field->objectName()))
                << QString::fromLatin1(form->metaObject()->className()) << field->objectName();
    }
}

void TestPanelText::answerFields()
{
    // The one-line answer fields tell their characters' places too, after the caret has
    // scrolled a long answer along.
    QFETCH(QString, window);
    QFETCH(QString, field);
    TEdit *edit = nullptr;
    for (TForm *form : Application->Forms()) {
        if (QLatin1String(form->metaObject()->className()) == window)
            edit = form->findChild<TEdit *>(field);
    }
    QVERIFY(edit);
    static_cast<TForm *>(edit->window())->Show();
    settle();
    QLineEdit *editor = edit->editor();
    editor->setText(QStringLiteral("Žák odpověděl: ") + QString(80, u'x') +
                    QStringLiteral(" konec"));
    editor->setCursorPosition(editor->text().size());
    settle();
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    QVERIFY(text);
    int shown = 0;
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect box = text->characterRect(offset);
        if (!editor->rect().contains(editor->mapFromGlobal(box.center())))
            continue;
        ++shown;
        QVERIFY2(text->offsetAtPoint(box.center()) == offset, qPrintable(QString::number(offset)));
    }
    QVERIFY(shown > 5);
    // The caret's box is where the field draws its caret, at the end of the scrolled answer.
    const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect box = text->characterRect(text->cursorPosition());
    QVERIFY2(qAbs(box.left() - editor->mapToGlobal(caret.center()).x()) <= 2,
             qPrintable(QStringLiteral("box %1, caret %2")
                            .arg(box.left())
                            .arg(editor->mapToGlobal(caret.center()).x())));
}

QTEST_MAIN(TestPanelText)
#include "tst_paneltext.moc"
