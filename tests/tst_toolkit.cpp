// The toolkit layer on its own: the error display and title rules, errors in handlers, and
// how the controls look and what they tell a screen reader.
#include "common/inouterror.h"
#include "testsupport.h"
#include "toolkit/tapplication.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

class TestForm;
TestForm *Tested = nullptr;

// A window with one of each control; its button's handler fails on the first press.
class TestForm : public TForm
{
public:
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TMemo *Memo1 = nullptr;
    TEdit *Edit1 = nullptr;
    int presses = 0;

protected:
    TFormDesign design() override
    {
        return {.caption = "Tested window",
                .position = {5, 5},
                .clientSize = {400, 300},
                .controls = {
                    {TCONTROL(Image1), .rect = {0, 0, 900, 300}, .picture = "cover.jpg",
                     .description = "Flat orange"},
                    {TCONTROL(BitBtn1), .rect = {10, 10, 149, 33}, .picture = "face-results.bmp",
                     .text = "RESULTS", .tabOrder = 1,
                     .onClick =
                         [this] {
                             if (++presses == 1)
                                 throw EInOutError(32);
                         }},
                    {TCONTROL(Label1), .rect = {10, 60, 20, 10}, .text = "(1)",
                     .font = TFontSpec{"Arial", 21, true}},
                    {TCONTROL(Label2), .rect = {10, 90, 60, 10}, .text = "one two three four",
                     .wordWrap = true},
                    {TCONTROL(Memo1), .rect = {200, 60, 150, 60}, .text = "fixed\nlines",
                     .scrollBars = TScrollBars::Vertical, .wordWrap = true, .description = "Panel"},
                    {TCONTROL(Edit1), .rect = {10, 200, 100, 21}, .tabOrder = 0},
                }};
    }
};

} // namespace

class TestToolkit : public QObject
{
    Q_OBJECT
private slots:
    void errorDisplayText_data();
    void errorDisplayText();
    void applicationTitle_data();
    void applicationTitle();
    void handlerErrorsAreShownAndProgramGoesOn();
    void errorDisplayIsOneModalBox();
    void controlsAndLayout();
    void buttonFaceIsCentredAndSinksWhenHeld();
    void panelKeepsCaretInView();
    void accessibility();

private:
    void makeWindow(TApplication &application);
};

void TestToolkit::errorDisplayText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "I/O error 32"
                           << "I/O error 32.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("bracket") << "(code 5)"
                             << "(code 5)";
    QTest::newRow("blank") << "Wait "
                           << "Wait ";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("Czech letter") << QString::fromUtf8("Chyba souboru č")
                                  << QString::fromUtf8("Chyba souboru č.");
}

void TestToolkit::errorDisplayText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(::errorDisplayText(message), shown);
}

void TestToolkit::applicationTitle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("capitals and extension") << "/opt/soravin/SORAVIN.EXE"
                                            << "Soravin";
    QTest::newRow("cut at first dot") << "Mod.ul.exe"
                                      << "Mod";
    QTest::newRow("first character kept") << "soRAVIN"
                                          << "soravin";
    QTest::newRow("digits stay") << "/usr/bin/Tst_Loader2"
                                 << "Tst_loader2";
}

void TestToolkit::applicationTitle()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(applicationTitleFor(file), title);
}

void TestToolkit::makeWindow(TApplication &application)
{
    application.Initialize();
    application.CreateForm(Tested);
    Tested->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Tested));
}

void TestToolkit::handlerErrorsAreShownAndProgramGoesOn()
{
    TApplication application;
    QStringList shown;
    application.setMessageSink(
        [&](const QString &caption, const QString &text) { shown << caption + ": " + text; });
    makeWindow(application);
    QCOMPARE(application.Title(), QStringLiteral("tst_toolkit"));

    QTest::mouseClick(Tested->BitBtn1, Qt::LeftButton);
    QCOMPARE(shown, QStringList{"tst_toolkit: I/O error 32."});
    QTest::mouseClick(Tested->BitBtn1, Qt::LeftButton);
    QCOMPARE(Tested->presses, 2);
    QCOMPARE(shown.size(), 1);
    QVERIFY(Tested->isVisible());
}

void TestToolkit::errorDisplayIsOneModalBox()
{
    TApplication application;
    makeWindow(application);
    QString seen;
    QWidget *focusDuringBox = nullptr;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        seen = QStringList{box->windowTitle(), box->text(), buttons.join(','),
                           QString::number(box->icon()), QString::number(box->windowModality())}
                   .join('|');
        // Whatever takes the focus while the box is up, it comes back afterwards.
        Tested->Edit1->setFocus();
        focusDuringBox = QApplication::focusWidget();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(Tested->BitBtn1, Qt::LeftButton);
    QCOMPARE(seen, QStringLiteral("tst_toolkit|I/O error 32.|OK|%1|%2")
                       .arg(int(QMessageBox::Critical))
                       .arg(int(Qt::ApplicationModal)));
    // Afterwards the learner is back on the button pressed.
    QCOMPARE(focusDuringBox, Tested->Edit1);
    QTRY_COMPARE(QApplication::focusWidget(), Tested->BitBtn1);
}

void TestToolkit::controlsAndLayout()
{
    TApplication application;
    makeWindow(application);

    // The client area is the extent of the visible controls from the top-left corner.
    QCOMPARE(Tested->size(), QSize(900, 300));
    // Pictures and captions lie beneath every button, field and panel.
    const QObjectList children = Tested->children();
    QVERIFY(children.indexOf(Tested->Label2) < children.indexOf(Tested->BitBtn1));
    // A caption label takes the size of its text; a wrapping one keeps its width.
    QVERIFY(Tested->Label1->width() > 20);
    QCOMPARE(Tested->Label2->width(), 60);
    QVERIFY(Tested->Label2->height() >= 2 * Tested->Label2->fontMetrics().height());
    // Tab order as described: the field first, then the button; the panel is skipped.
    QTRY_COMPARE(QApplication::focusWidget(), Tested->Edit1);
    QTest::keyClick(Tested, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Tested->BitBtn1);
    QTest::keyClick(Tested, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Tested->Edit1);

    // The picture is shown at its natural size from the corner and never stretched:
    // beyond its 838 columns the window's own colour shows.
    const QImage window = Tested->grab().toImage();
    QCOMPARE(window.pixelColor(700, 250), Tested->Image1->picture().toImage().pixelColor(700, 250));
    QCOMPARE(window.pixelColor(870, 250), Tested->palette().color(QPalette::Window));
}

void TestToolkit::buttonFaceIsCentredAndSinksWhenHeld()
{
    TApplication application;
    makeWindow(application);
    TBitBtn *button = Tested->BitBtn1;
    Tested->Edit1->setFocus();
    const QImage face = button->face().toImage();
    QCOMPARE(face.size(), QSize(150, 34));

    const QImage up = button->grab().toImage();
    QCOMPARE(up.size(), QSize(149, 33));
    QCOMPARE(up.pixelColor(70, 15), face.pixelColor(70, 15));
    button->setDown(true);
    const QImage down = button->grab().toImage();
    button->setDown(false);
    QCOMPARE(down.pixelColor(71, 16), face.pixelColor(70, 15));
    QCOMPARE(down.pixelColor(40, 20), up.pixelColor(39, 19));
    QVERIFY(down != up);
}

void TestToolkit::panelKeepsCaretInView()
{
    TMemo memo;
    memo.resize(150, 60);
    memo.show();
    for (int i = 0; i < 100; ++i)
        memo.lines().add(QByteArray::number(i));
    settle();
    QCOMPARE(memo.blockCount(), 100);
    // The panel shows its last lines, with the caret at the end of the last one.
    QCOMPARE(memo.textCursor().position(), memo.document()->characterCount() - 1);
    QVERIFY(memo.verticalScrollBar()->value() > 90);
    QVERIFY(memo.viewport()->rect().contains(memo.cursorRect()));
}

void TestToolkit::accessibility()
{
    TApplication application;
    makeWindow(application);

    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(Tested->BitBtn1);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("RESULTS"));
    QVERIFY(!button->state().disabled);
    Tested->BitBtn1->setEnabled(false);
    QVERIFY(button->state().disabled);

    QAccessibleInterface *image = QAccessible::queryAccessibleInterface(Tested->Image1);
    QCOMPARE(image->role(), QAccessible::Graphic);
    QCOMPARE(image->text(QAccessible::Description), QStringLiteral("Flat orange"));

    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(Tested->Memo1);
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Panel"));
    QVERIFY(panel->textInterface());
    QCOMPARE(panel->textInterface()->text(0, panel->textInterface()->characterCount()),
             QStringLiteral("fixed\nlines"));

    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(Tested->Label1);
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("(1)"));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(Tested);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tested window"));
}

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
