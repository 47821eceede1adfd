// The Writing and Speaking sections with no data folder at all: their windows, the way
// between them, and the printed answer sheet, checked on the page of a PDF file.
#include "app/unmenu.h"
#include "speaking/unspeak.h"
#include "speaking/untask1.h"
#include "speaking/untask2.h"
#include "speaking/untask3.h"
#include "testsupport.h"
#include "toolkit/pictures.h"
#include "toolkit/tprintdialog.h"
#include "toolkit/trecorder.h"
#include "writing/layoutsheet.h"
#include "writing/unlayout.h"
#include "writing/unwrite.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

class TestWritingSpeaking : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writingWindow();
    void layoutOpensOnceAndStaysApart();
    void taskButtonsStackTheirWindows();
    void taskWindows_data();
    void taskWindows();
    void keyboardWorksTheButtons();
    void recorderKeepsItsTake_data();
    void recorderKeepsItsTake();
    void noMicrophoneIsShown();
    void sheetDrawingMatchesThePicture();
    void printsTheSheetOnOnePage();
    void printOpensTheStandardDialog();
    void cancelledPrintDoesNothing();
    void printerErrorIsShown();

private:
    QString printToPdf(const QString &fileName);

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<StartedProgram> m_program;
    qsizetype m_startupMessages = 0;
};

void TestWritingSpeaking::init()
{
    // An empty folder: no data at all, which these windows never need.
    m_folder = std::make_unique<DataFolder>();
    m_program = std::make_unique<StartedProgram>(m_folder->path());
    m_startupMessages = m_program->messages.size();
    m_program->application().ShowMainForm();
    FormMenu->Show();
}

void TestWritingSpeaking::cleanup()
{
    // No window of these sections ever reported anything.
    QCOMPARE(m_program->messages.size(), m_startupMessages);
    m_program.reset();
    m_folder.reset();
}

void TestWritingSpeaking::writingWindow()
{
    QTest::mouseClick(FormMenu->BitBtn4, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(FormWrite));

    // The first label wraps into two lines and grows to fit them; the second keeps its box.
    TLabel *first = FormWrite->Label1;
    QCOMPARE(first->text(), QStringLiteral("Print out the Layout and write your recomandation on "
                                           "it. Watch out for the number of words you can write."));
    QVERIFY(first->wordWrap());
    QCOMPARE(first->pos(), QPoint(48, 8));
    QCOMPARE(first->width(), 833);
    const int lineHeight = QFontMetrics(first->font()).lineSpacing();
    QCOMPARE(first->height(), first->heightForWidth(833));
    QVERIFY2(first->height() >= 2 * lineHeight - 2 && first->height() < 3 * lineHeight,
             qPrintable(QString::number(first->height())));
    TLabel *second = FormWrite->Label2;
    QCOMPARE(second->text(),
             QStringLiteral("You are a student who is studying in the USA and you want to "
                            "recommend this scholarship to you friend. Write about the advantages "
                            "and disadvantages of studying in the USA."));
    QCOMPARE(second->geometry(), QRect(48, 72, 921, 89));
    QVERIFY(second->heightForWidth(921) > 2 * lineHeight);
    QVERIFY(second->heightForWidth(921) <= 89);
    for (TLabel *label : {first, second}) {
        QCOMPARE(label->font().pixelSize(), 24);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::Window), QColor(0xFD, 0xFF, 0x4E));
    }

    // The photograph shows whole in height and is cut to the control's width.
    QCOMPARE(FormWrite->Image2->geometry(), QRect(216, 224, 561, 345));
    const QImage photo = FormWrite->Image2->picture().toImage();
    QCOMPARE(photo.size(), QSize(598, 335));
    QVERIFY(!FormWrite->Image2->accessibleDescription().isEmpty());
    const QImage window = FormWrite->grab().toImage();
    QCOMPARE(window.pixelColor(216 + 560, 224 + 334), photo.pixelColor(560, 334));
    QCOMPARE(window.pixelColor(216 + 561, 224 + 300),
             FormWrite->Image1->picture().toImage().pixelColor(216 + 561, 224 + 300));
    // The whole room lies in the columns the control shows: those it cuts off only carry on
    // the last one shown.
    for (int y = 0; y < photo.height(); y += 3) {
        const QColor edge = photo.pixelColor(560, y);
        for (int x = 561; x < photo.width(); ++x) {
            const QColor cut = photo.pixelColor(x, y);
            QVERIFY2(
                std::max({std::abs(cut.red() - edge.red()), std::abs(cut.green() - edge.green()),
                          std::abs(cut.blue() - edge.blue())}) <= 8,
                qPrintable(QStringLiteral("column %1, row %2").arg(x).arg(y)));
        }
    }
    QCOMPARE(FormWrite->BitBtn1->accessibleName(), QStringLiteral("LAYOUT"));
}

void TestWritingSpeaking::layoutOpensOnceAndStaysApart()
{
    FormMenu->BitBtn4Click();
    const int windows = QApplication::topLevelWidgets().size();
    QTest::mouseClick(FormWrite->BitBtn1, Qt::LeftButton);
    QVERIFY(FormLayout->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), FormLayout);
    FormLayout->move(220, 40);
    QTest::mouseClick(FormWrite->BitBtn1, Qt::LeftButton);
    QCOMPARE(FormLayout->pos(), QPoint(220, 40));
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);

    // The sheet picture, its last column cut off, and the print button.
    QCOMPARE(FormLayout->Image2->geometry(), QRect(40, 64, 521, 569));
    QCOMPARE(FormLayout->Image2->picture().size(), LayoutSheet::size);
    QVERIFY(FormLayout->Image2->accessibleDescription().contains("cca180 slov"));
    QCOMPARE(FormLayout->BitBtn1->accessibleName(), QStringLiteral("PRINT"));
    QVERIFY(FormLayout->PrintDialog1);
    QCOMPARE(FormLayout->PrintDialog1->objectName(), QStringLiteral("PrintDialog1"));
    QCOMPARE(FormLayout->PrintDialog1->parent(), FormLayout);

    FormWrite->Close();
    QVERIFY(FormLayout->isVisible());
    FormMenu->BitBtn4Click();
    FormLayout->Close();
    QVERIFY(FormWrite->isVisible());
}

void TestWritingSpeaking::taskButtonsStackTheirWindows()
{
    QTest::mouseClick(FormMenu->BitBtn5, Qt::LeftButton);
    QVERIFY(FormSpeak->isVisible());
    const int windows = QApplication::topLevelWidgets().size();
    const std::pair<TBitBtn *, TForm *> buttons[] = {{FormSpeak->BitBtn1, FormTask1},
                                                     {FormSpeak->BitBtn2, FormTask2},
                                                     {FormSpeak->BitBtn3, FormTask3}};
    for (const auto &[button, task] : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(task->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), task);
    }
    QVERIFY(FormTask1->isVisible() && FormTask2->isVisible() && FormTask3->isVisible());
    QCOMPARE(FormTask1->pos(), QPoint(75, 128));
    QCOMPARE(FormTask2->pos(), QPoint(79, 96));
    QCOMPARE(FormTask3->pos(), QPoint(77, 127));

    // Again: back to the front, no second copy.
    QTest::mouseClick(FormSpeak->BitBtn1, Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), FormTask1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);

    FormSpeak->Close();
    QVERIFY(FormTask1->isVisible() && FormTask2->isVisible() && FormTask3->isVisible());
    FormTask2->Close();
    QVERIFY(FormTask1->isVisible() && FormTask3->isVisible());
    FormMenu->BitBtn5Click();
    QVERIFY(FormSpeak->isVisible());
}

void TestWritingSpeaking::taskWindows_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QRect>("promptRect");
    QTest::addColumn<QStringList>("prompt");
    QTest::addColumn<QStringList>("pictures"); // Image2 to Image7
    QTest::addColumn<QList<QRect>>("places");

    const QStringList grid1 = {"task-computer-classroom.jpg",  "task-seminar-ring.jpg",
                               "task-apron-demonstration.jpg", "task-woodwork.jpg",
                               "task-library-laptop.jpg",      "task-lecture-room.jpg"};
    QTest::newRow("Task1") << 1 << QRect(48, 32, 793, 73)
                           << QStringList{"How specific is the studying in the USA?",
                                          "(to deal with the question,you have to discuss each "
                                          "of the pictures)"}
                           << grid1 << QList<QRect>{{8, 128, 289, 161},   {304, 128, 289, 161},
                                                    {600, 128, 289, 161}, {8, 304, 305, 169},
                                                    {304, 304, 289, 161}, {600, 304, 289, 169}};
    QTest::newRow("Task2") << 2 << QRect(32, 48, 833, 81)
                           << QStringList{"Discuse differents between USA and Czech school "
                                          "system. What would ",
                                          "you like to prefere and why?"}
                           << QStringList{"task-blackboard.jpg",         "task-classroom-rows.jpg",
                                          "task-computer-classroom.jpg", "task-seminar-ring.jpg",
                                          "task-lecture-room.jpg",       "task-slide-talk.jpg"}
                           << QList<QRect>{{8, 168, 289, 161},   {304, 168, 289, 161},
                                           {600, 352, 289, 161}, {8, 352, 289, 161},
                                           {304, 352, 289, 161}, {600, 168, 289, 161}};
    QTest::newRow("Task3") << 3 << QRect(56, 32, 801, 73)
                           << QStringList{"Which two are typical features of studying in the USA?",
                                          "(To deal with the second, you have to discuss and "
                                          "reach a decision.)"}
                           << grid1 << QList<QRect>{{8, 128, 289, 161},   {304, 128, 289, 161},
                                                    {600, 128, 289, 161}, {8, 304, 289, 161},
                                                    {304, 304, 289, 161}, {600, 304, 289, 161}};
}

void TestWritingSpeaking::taskWindows()
{
    QFETCH(int, task);
    QFETCH(QRect, promptRect);
    QFETCH(QStringList, prompt);
    QFETCH(QStringList, pictures);
    QFETCH(QList<QRect>, places);

    FormMenu->BitBtn5Click();
    QTest::mouseClick(FormSpeak->findChild<TBitBtn *>(QStringLiteral("BitBtn%1").arg(task)),
                      Qt::LeftButton);
    TForm *form = task == 1   ? static_cast<TForm *>(FormTask1)
                  : task == 2 ? static_cast<TForm *>(FormTask2)
                              : static_cast<TForm *>(FormTask3);
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // The prompt, exactly as written, on the backdrop's light yellow, read out whole.
    auto *memo = form->findChild<TMemo *>("Memo1");
    QVERIFY(memo);
    QCOMPARE(memo->geometry(), promptRect);
    QCOMPARE(memo->lines().count(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(memo->lines().line(i), QByteArrayView(prompt[i].toLatin1()));
    QCOMPARE(memo->displayedText(), prompt.join('\n'));
    QVERIFY(memo->isReadOnly());
    const QPlainTextEdit *editor = memo->editor();
    QCOMPARE(editor->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(editor->frameStyle(), int(QFrame::NoFrame));
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(0xFD, 0xFF, 0x4E));
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(memo->editor());
    QVERIFY(panel);
    QCOMPARE(panel->text(QAccessible::Value), prompt.join('\n'));
    QCOMPARE(panel->text(QAccessible::Value), prompt.join('\n'));

    // Six pictures at natural size from their controls' corners, each described differently.
    const QImage shown = form->grab().toImage();
    QStringList descriptions;
    for (int i = 0; i < 6; ++i) {
        auto *image = form->findChild<TImage *>(QStringLiteral("Image%1").arg(i + 2));
        QVERIFY(image);
        QCOMPARE(image->geometry(), places[i]);
        const QPixmap picture = Pictures::get(pictures[i]);
        QCOMPARE(picture.size(), QSize(284, 157));
        QCOMPARE(image->picture().cacheKey(), picture.cacheKey());
        const QImage pixels = picture.toImage();
        for (const QPoint corner : {QPoint(0, 0), QPoint(283, 156), QPoint(140, 80)})
            QCOMPARE(shown.pixelColor(places[i].topLeft() + corner), pixels.pixelColor(corner));
        descriptions << image->accessibleDescription();
    }
    descriptions.removeDuplicates();
    QCOMPARE(descriptions.size(), 6);
    for (const QString &description : descriptions)
        QVERIFY(description.size() > 40);
}

void TestWritingSpeaking::keyboardWorksTheButtons()
{
    FormMenu->BitBtn5Click();
    QTRY_COMPARE(QApplication::activeWindow(), FormSpeak);
    QTRY_COMPARE(QApplication::focusWidget(), FormSpeak->BitBtn1);
    QTest::keyClick(FormSpeak->BitBtn1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FormSpeak->BitBtn2);
    QTest::keyClick(FormSpeak->BitBtn2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FormSpeak->BitBtn3);
    QTest::keyClick(FormSpeak->BitBtn3, Qt::Key_Space);
    QVERIFY(FormTask3->isVisible());
    QVERIFY(!FormTask1->isVisible());

    FormMenu->BitBtn4Click();
    QTRY_COMPARE(QApplication::activeWindow(), FormWrite);
    QTRY_COMPARE(QApplication::focusWidget(), FormWrite->BitBtn1);
    QTest::keyClick(FormWrite->BitBtn1, Qt::Key_Return);
    QVERIFY(FormLayout->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), FormLayout->BitBtn1);
    int asked = 0;
    FormLayout->PrintDialog1->setAsk([&asked](QPrinter &) {
        ++asked;
        return false;
    });
    QTest::keyClick(FormLayout->BitBtn1, Qt::Key_Space);
    QCOMPARE(asked, 1);
}

void TestWritingSpeaking::recorderKeepsItsTake_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("band"); // where the free band under the pictures begins
    QTest::newRow("Task1") << 1 << 473;
    QTest::newRow("Task2") << 2 << 513;
    QTest::newRow("Task3") << 3 << 473;
}

void TestWritingSpeaking::recorderKeepsItsTake()
{
    QFETCH(int, task);
    QFETCH(int, band);
    TForm *form = task == 1   ? static_cast<TForm *>(FormTask1)
                  : task == 2 ? static_cast<TForm *>(FormTask2)
                              : static_cast<TForm *>(FormTask3);
    TRecorder *recorder = task == 1   ? FormTask1->Recorder1
                          : task == 2 ? FormTask2->Recorder1
                                      : FormTask3->Recorder1;
    QVERIFY(recorder);
    QCOMPARE(recorder->parentWidget(), form);
    // In the free band under the pictures, clear of every picture and of the prompt.
    QVERIFY(recorder->geometry().top() >= band);
    QVERIFY(QRect(QPoint(0, 0), form->size()).contains(recorder->geometry()));
    for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != recorder && control->objectName() != QLatin1String("Image1"))
            QVERIFY2(!control->geometry().intersects(recorder->geometry()),
                     qPrintable(control->objectName()));
    }

    // The window's first tab stop is Record; Space records, Enter on Stop keeps the take.
    FormMenu->BitBtn5Click();
    form->Show();
    QTRY_COMPARE(QApplication::activeWindow(), form);
    QTRY_COMPARE(QApplication::focusWidget(), recorder->button(TRecorder::RecordButton));
    recorderScript().takeMs = 7000 + task * 1000;
    QTest::keyClick(recorder->button(TRecorder::RecordButton), Qt::Key_Space);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QTest::keyClick(recorder->button(TRecorder::StopButton), Qt::Key_Return);
    const QString time = QStringLiteral("0:%1").arg(7 + task, 2, 10, QLatin1Char('0'));
    QCOMPARE(recorder->timeText(), time);

    // Closed and shown again, the window still has its take, and so has no other window.
    form->Close();
    QVERIFY(!form->isVisible());
    form->Show();
    QCOMPARE(recorder->timeText(), time);
    QVERIFY(recorder->button(TRecorder::PlayBackButton)->isEnabled());
    QTest::mouseClick(recorder->button(TRecorder::PlayBackButton), Qt::LeftButton);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Playing);
    recorder->Stop();
    QCOMPARE(m_program->messages.size(), m_startupMessages);
}

void TestWritingSpeaking::noMicrophoneIsShown()
{
    recorderScript().recordError = TSoundError::NoMicrophone;
    const auto restore = qScopeGuard([] { recorderScript().recordError = TSoundError::NoError; });
    FormMenu->BitBtn5Click();
    FormTask1->Show();
    QTest::mouseClick(FormTask1->Recorder1->button(TRecorder::RecordButton), Qt::LeftButton);
    // One message in the program's error display, and Record can be pressed again.
    QTRY_COMPARE(m_program->messages.mid(m_startupMessages),
             QStringList{QStringLiteral("No microphone was found on this computer.")});
    QCOMPARE(FormTask1->Recorder1->mode(), TSoundRecorder::Mode::Idle);
    QVERIFY(FormTask1->Recorder1->button(TRecorder::RecordButton)->isEnabled());
    QVERIFY(!FormTask1->Recorder1->button(TRecorder::PlayBackButton)->isEnabled());
    // The message was the one this test asked for.
    m_startupMessages = m_program->messages.size();
}

namespace {

bool dark(QColor colour)
{
    return qGray(colour.rgb()) < 200;
}

bool red(QColor colour)
{
    return colour.red() - colour.green() > 30 && colour.red() - colour.blue() > 30;
}

// Runs a tool of poppler-utils; its standard output, or a null array when it cannot run.
QByteArray poppler(const QString &tool, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(120'000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput() + "\n";
}

} // namespace

void TestWritingSpeaking::sheetDrawingMatchesThePicture()
{
    // Drawn at the picture's own size, the sheet lines up with the picture pixel for pixel
    // down three columns: through the rules, along the box's left and right edges.
    QImage drawn(LayoutSheet::size, QImage::Format_RGB32);
    drawn.fill(Qt::green);
    {
        QPainter painter(&drawn);
        drawLayoutSheet(painter, drawn.rect());
    }
    const QImage picture = Pictures::get("layout-sheet.jpg").toImage();
    QCOMPARE(picture.size(), drawn.size());
    for (int x : {200, 5, 428}) {
        for (int y = 0; y < drawn.height(); ++y) {
            QVERIFY2(dark(drawn.pixelColor(x, y)) == dark(picture.pixelColor(x, y)),
                     qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        }
    }
    // Rules grey, the box black, the marks red: strokes at their rules, text above them.
    QVERIFY(qGray(drawn.pixel(200, LayoutSheet::ruleY(1))) > qGray(drawn.pixel(200, 24)) + 60);
    for (const LayoutSheet::Mark &mark : LayoutSheet::marks) {
        const int y = LayoutSheet::ruleY(mark.rule);
        QVERIFY(red(drawn.pixelColor(445, y)));
        QVERIFY(red(picture.pixelColor(445, y)));
        int inText = 0;
        for (int row = y - 18; row < y - 1; ++row)
            for (int x = LayoutSheet::markTextX; x < drawn.width(); ++x)
                inText += red(drawn.pixelColor(x, row));
        QVERIFY2(inText > 40, qPrintable(QString::number(inText)));
        // The text ends inside the sheet.
        for (int row = y - 18; row < y; ++row)
            QVERIFY(!red(drawn.pixelColor(drawn.width() - 1, row)));
    }
}

QString TestWritingSpeaking::printToPdf(const QString &fileName)
{
    FormMenu->BitBtn4Click();
    FormWrite->BitBtn1Click();
    const QString path = m_folder->path() + "/" + fileName;
    FormLayout->PrintDialog1->setAsk([path](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return true;
    });
    QTest::mouseClick(FormLayout->BitBtn1, Qt::LeftButton);
    return path;
}

void TestWritingSpeaking::printsTheSheetOnOnePage()
{
    const QString pdf = printToPdf("sheet.pdf");
    QVERIFY(QFile::exists(pdf));
    const QByteArray info = poppler("pdfinfo", {pdf});
    if (info.isNull())
        QSKIP("poppler-utils (pdfinfo, pdfimages, pdftoppm) are not installed");
    QVERIFY2(info.contains("\nPages:           1\n"), info.constData());
    // Lines and text, not a picture: no image on the page, and the marks set in a font.
    const QByteArray images = poppler("pdfimages", {"-list", pdf});
    QCOMPARE(images.trimmed().count('\n'), 1); // the two heading lines only
    QVERIFY(poppler("pdffonts", {pdf}).trimmed().count('\n') >= 2);

    // The page at 100 dots per inch: A4, 10 mm margins, so the sheet is 190 mm wide, as wide
    // as the printable area, and centred in its height.
    const int dpi = 100;
    const QString png = m_folder->path() + "/sheet";
    QVERIFY(!poppler("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, png})
                 .isNull());
    const QImage page(png + ".png");
    const double mm = dpi / 25.4;
    QVERIFY(std::abs(page.width() - 210 * mm) < 1.5 && std::abs(page.height() - 297 * mm) < 1.5);
    const double scale = 190 * mm / LayoutSheet::size.width();
    const double left = 10 * mm;
    const double top = 10 * mm + (277 * mm - LayoutSheet::size.height() * scale) / 2;
    auto pageX = [&](double x) { return int(std::lround(left + (x + 0.5) * scale)); };
    auto pageY = [&](double y) { return int(std::lround(top + (y + 0.5) * scale)); };

    // Down the middle of the box: the heading box's two edges, the answer box's top, the 20
    // rules and the box's bottom, each where the sheet has it, and nothing else.
    QList<double> expected = {4, 18, 24};
    for (int rule = 1; rule <= LayoutSheet::ruleCount; ++rule)
        expected << LayoutSheet::ruleY(rule);
    expected << 556;
    QList<int> found;
    QList<int> darkest;
    const int middle = pageX(200);
    for (int y = 0; y < page.height(); ++y) {
        if (!dark(page.pixelColor(middle, y)))
            continue;
        if (found.isEmpty() || y > found.last() + 1) {
            found << y;
            darkest << 255;
        }
        found.last() = y;
        darkest.last() = std::min(darkest.last(), qGray(page.pixel(middle, y)));
    }
    QCOMPARE(found.size(), expected.size());
    for (qsizetype i = 0; i < found.size(); ++i)
        QVERIFY2(std::abs(found[i] - pageY(expected[i])) <= 2,
                 qPrintable(QStringLiteral("line %1 at %2, expected near %3")
                                .arg(i)
                                .arg(found[i])
                                .arg(pageY(expected[i]))));
    // The rules are lighter than the box, and run across the box's whole width.
    for (qsizetype i = 3; i < 23; ++i)
        QVERIFY(darkest[i] > darkest[2] + 30);
    for (int rule = 1; rule <= LayoutSheet::ruleCount; ++rule) {
        for (int x : {8, 425}) {
            const int y = pageY(LayoutSheet::ruleY(rule));
            QVERIFY(dark(page.pixelColor(pageX(x), y)) || dark(page.pixelColor(pageX(x), y - 1)) ||
                    dark(page.pixelColor(pageX(x), y + 1)));
        }
    }
    // The box's sides, from its top to its bottom.
    for (int x : {5, 428}) {
        for (int y = 30; y < 550; y += 20) {
            const int px = pageX(x);
            QVERIFY(dark(page.pixelColor(px, pageY(y))) ||
                    dark(page.pixelColor(px - 1, pageY(y))) ||
                    dark(page.pixelColor(px + 1, pageY(y))));
        }
    }

    // Red only in the three marks: a stroke on beyond the box at its rule, text above it.
    int redOutside = 0;
    QList<int> redInMark(3, 0);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!red(page.pixelColor(x, y)))
                continue;
            bool inMark = false;
            for (int m = 0; m < 3; ++m) {
                const int ruleY = LayoutSheet::ruleY(LayoutSheet::marks[m].rule);
                if (x >= pageX(428) && x <= pageX(522) && y >= pageY(ruleY - 20) &&
                    y <= pageY(ruleY) + 2) {
                    ++redInMark[m];
                    inMark = true;
                }
            }
            redOutside += !inMark;
        }
    }
    QCOMPARE(redOutside, 0);
    for (int m = 0; m < 3; ++m) {
        QVERIFY2(redInMark[m] > 100, qPrintable(QString::number(redInMark[m])));
        const int ruleY = pageY(LayoutSheet::ruleY(LayoutSheet::marks[m].rule));
        QVERIFY(red(page.pixelColor(pageX(445), ruleY)) ||
                red(page.pixelColor(pageX(445), ruleY - 1)) ||
                red(page.pixelColor(pageX(445), ruleY + 1)));
    }
}

void TestWritingSpeaking::printOpensTheStandardDialog()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' print dialog is the system's own window, not Qt's, and needs a printer of "
          "the system's, which the offscreen platform has not");
#endif
    FormMenu->BitBtn4Click();
    FormWrite->BitBtn1Click();
    // Cancels the print dialog once it is up; gives up after five seconds, closing whatever
    // modal window there is, so that a dialog that does not come fails instead of hanging.
    bool seen = false;
    QWidget *seenOver = nullptr;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && !clock.hasExpired(5000))
            return;
        poll.stop();
        seen = qobject_cast<QPrintDialog *>(modal) != nullptr;
        seenOver = modal ? modal->parentWidget() : nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    poll.start(10);
    QTest::mouseClick(FormLayout->BitBtn1, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(seenOver, FormLayout);
    QVERIFY(FormLayout->isVisible());
}

void TestWritingSpeaking::cancelledPrintDoesNothing()
{
    FormMenu->BitBtn4Click();
    FormWrite->BitBtn1Click();
    int asked = 0;
    FormLayout->PrintDialog1->setAsk([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folder->path() + "/cancelled.pdf");
        ++asked;
        return false;
    });
    const QImage before = FormLayout->grab().toImage();
    QTest::mouseClick(FormLayout->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(FormLayout->BitBtn1, Qt::LeftButton);
    QCOMPARE(asked, 2);
    QVERIFY(!QFile::exists(m_folder->path() + "/cancelled.pdf"));
    QVERIFY(FormLayout->isVisible());
    QCOMPARE(FormLayout->grab().toImage(), before);
}

void TestWritingSpeaking::printerErrorIsShown()
{
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    const QString path = printToPdf("no such folder/sheet.pdf");
    QCOMPARE(m_program->messages.size(), m_startupMessages + 1);
    QCOMPARE(m_program->messages.last(), QStringLiteral("Cannot print on %1.").arg(path));
    QCOMPARE(m_program->captions.last(), m_program->application().Title());
    m_startupMessages = m_program->messages.size();

    // The program goes on, and the next print works.
    QVERIFY(FormLayout->isVisible());
    QVERIFY(QFile::exists(printToPdf("sheet.pdf")));
}

QTEST_MAIN(TestWritingSpeaking)
#include "tst_writing_speaking.moc"
