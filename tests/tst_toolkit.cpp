// The toolkit layer on its own: the error display and title rules, errors in handlers, the
// window builder's checks, and how the controls look and what they tell a screen reader.
#include "toolkit/exceptions.h"
#include "toolkit/tapplication.h"
#include "toolkit/tmediaplayer.h"
#include "toolkit/tpositionbar.h"
#include "toolkit/tprintdialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// Builds small windows from written descriptions and checks what the toolkit makes of them:
// geometry, stacking, focus, painted pixels, error messages and accessibility data. init() creates
// a new TApplication and shows Tested before a test function or data row runs, and cleanup()
// destroys both, so no state passes from one to the next. Errors thrown in handlers reach a test
// by one of two ways: a message sink that fills m_messages, or a real modal box that whenBoxIsUp()
// inspects and closes from a timer. The description checks run mostly on plain data, without
// building a window.
class TestForm;
// CreateForm() fills this pointer in init(), and cleanup() expects it to be null again once the
// application is gone.
TestForm *Tested = nullptr;

// A window with one of each control; its button's handler fails on the first press.
class TestForm : public TForm
{
public:
    // The description below hands over the addresses of these pointers through TCONTROL, and the
    // builder fills them. They can be used only after CreateForm().
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TMemo *Memo1 = nullptr;
    TEdit *Edit1 = nullptr;
    TPrintDialog *PrintDialog1 = nullptr;
    // Counts calls of the button's handler, including the one that throws.
    int presses = 0;

protected:
    TFormDesign design() override
    {
        // The backdrop fills the 900 x 300 client area, so the visible controls span exactly that
        // area and the description passes the check. Edit1 is listed after BitBtn1 but has the
        // lower tabOrder, which lets controlsAndLayout() tell tab order from list order.
        return {.caption = "Tested window",
                .position = {5, 5},
                .clientSize = {900, 300},
                .controls = {
                    TImageDesign{TCONTROL(Image1), .fillsWindow = true, .picture = "cover.jpg",
                                 .description = "Flat orange"},
                    TBitBtnDesign{TCONTROL(BitBtn1), .rect = {10, 10, 149, 33},
                                  .face = "face-results.bmp", .label = "RESULTS", .tabOrder = 1,
                                  .onClick =
                                      [this] {
                                          // The count goes up before the throw, so the second
                                          // press sees 2 and returns normally.
                                          if (++presses == 1)
                                              throw Exception("I/O error 32");
                                      }},
                    TLabelDesign{TCONTROL(Label1), .rect = {10, 60, 20, 10}, .caption = "(1)",
                                 .font = TFontDesign{"Arial", 21, true}},
                    TLabelDesign{TCONTROL(Label2), .rect = {10, 90, 60, 10},
                                 .caption = "one two three four", .wordWrap = true},
                    TMemoDesign{TCONTROL(Memo1), .rect = {200, 60, 150, 60},
                                .lines = {"fixed", "lines"}, .scrollBars = TScrollBars::Vertical,
                                .description = "Panel"},
                    TEditDesign{TCONTROL(Edit1), .rect = {10, 200, 100, 21}, .tabOrder = 0},
                    TPrintDialogDesign{TCONTROL(PrintDialog1)},
                }};
    }
};

// A second window, to see what minimizing the main one does to it.
class OtherForm;
// Two windows of the same class: Other is shown, NeverShown is only created, so a test can tell a
// restored window from one that was never up.
OtherForm *Other = nullptr;
OtherForm *NeverShown = nullptr;

class OtherForm : public TForm
{
public:
    TEdit *Edit1 = nullptr;

protected:
    TFormDesign design() override
    {
        // The field covers the client area of 100 x 21 exactly, as the description check demands.
        return {.caption = "Other window",
                .position = {50, 50},
                .clientSize = {100, 21},
                .controls = {TEditDesign{TCONTROL(Edit1), .rect = {0, 0, 100, 21}}}};
    }
};

// A window whose client area is written larger than its one control.
class FaultyForm;
FaultyForm *Faulty = nullptr;

// Its field spans 100 x 21 of a client area of 400 x 300, so CreateForm() has to refuse it while
// descriptions are checked.
class FaultyForm : public TForm
{
public:
    TEdit *Edit1 = nullptr;

protected:
    TFormDesign design() override
    {
        return {.caption = "Faulty",
                .position = {0, 0},
                .clientSize = {400, 300},
                .controls = {TEditDesign{TCONTROL(Edit1), .rect = {0, 0, 100, 21}}}};
    }
};

// Members for descriptions that are only checked, never built.
TImage *Image1 = nullptr;
// Rows of designProblems_data() keep the addresses of these pointers until the check runs, so they
// live at namespace scope and not in a function. Inside the form classes the members of the same
// names hide them.
TImage *Image2 = nullptr;
TEdit *Edit1 = nullptr;
TPrintDialog *PrintDialog1 = nullptr;
TMediaPlayer *MediaPlayer1 = nullptr;
TPositionBar *PositionBar1 = nullptr;

// Presses OK on the application's message box once it is up; gives up after two seconds,
// closing any box, so a test whose box does not come fails instead of hanging.
void whenBoxIsUp(std::function<void(QMessageBox *)> inspect)
{
    // Call this before the action that opens the box: a modal box runs its own event loop, and the
    // timer fires inside that loop while the caller is still waiting.
    auto *timer = new QTimer(qApp);
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, inspect = std::move(inspect)] {
        // Null when no modal window is up, and also when the modal window is not a message box.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        const bool late = clock->hasExpired(2000);
        // Neither a box nor the end of the two seconds yet: the next tick looks again.
        if (!box && !late)
            return;
        // Stopped before inspect() runs, because inspect() may process events and another tick
        // would then use the deleted clock. The timer is still emitting its signal here, so it is
        // deleted later and not at once.
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (box) {
            // inspect() comes before done(), while the box is still open. When time ran out
            // without a box it is not called, and what the test wanted to record stays empty.
            inspect(box);
            box->done(QMessageBox::Ok);
        }
    });
    timer->start(10);
}

} // namespace

// Test data columns store their values in QVariant, so the types used in addColumn() and QFETCH()
// have to be declared as metatypes.
Q_DECLARE_METATYPE(std::vector<TControlDesign>)
Q_DECLARE_METATYPE(TBorder)
Q_DECLARE_METATYPE(TScrollBars)
Q_DECLARE_METATYPE(TPlayerButton::Glyph)

class TestToolkit : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the tests through these private slots. initTestCase() runs once, init() and
    // cleanup() run around every test function and every data row, and a slot ending in _data
    // supplies the rows for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void errorDisplayText_data();
    void errorDisplayText();
    void applicationTitle_data();
    void applicationTitle();
    void handlerErrorsAreShownAndProgramGoesOn();
    void errorDisplayIsOneModalBox();
    void errorDisplayOffersTheDetail_data();
    void errorDisplayOffersTheDetail();
    void designProblems_data();
    void designProblems();
    void builderRefusesFaultyDesign();
    void controlsAndLayout();
    void minimizingMainWindowTakesOthersAlong();
    void buttonFaceIsCentredAndSinksWhenHeld();
    void panelShowsItsFirstLine();
    void panelTextKeepsClearOfEdges_data();
    void panelTextKeepsClearOfEdges();
    void disabledPlayerGlyphStandsOut_data();
    void disabledPlayerGlyphStandsOut();
    void accessibility();

private:
    // Kept out of the slots, or Qt Test would run it as a test.
    void useMessageSink();

    // Lives for one test function or data row; empty between cleanup() and the next init().
    std::unique_ptr<TApplication> m_application;
    // Messages as "caption: text", collected only in a test that has called useMessageSink().
    QStringList m_messages;
};

void TestToolkit::initTestCase()
{
    // Has to be on before a faulty description is built: builderRefusesFaultyDesign() relies on
    // it, and Tested is checked in init() too.
    TForm::setDesignsChecked(true);
}

void TestToolkit::init()
{
    m_messages.clear();
    // cleanup() has already emptied the pointer. Otherwise the new application would be
    // constructed while the old one still existed, since the assignment destroys the old one last.
    m_application = std::make_unique<TApplication>();
    m_application->Initialize();
    // The first window created, which minimizingMainWindowTakesOthersAlong() treats as the main
    // one.
    m_application->CreateForm(Tested);
    Tested->Show();
    // Later steps grab pixels and follow the focus, which need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(Tested));
}

void TestToolkit::cleanup()
{
    // Destroying the application must also destroy its windows and clear the pointers to them; the
    // next line checks this for Tested.
    m_application.reset();
    QCOMPARE(Tested, nullptr);
}

void TestToolkit::useMessageSink()
{
    // With a sink set, an error ends up in the list and no box waits for a press. Tests of the box
    // itself leave the sink out.
    m_application->setMessageSink([this](const QString &caption, const QString &text) {
        m_messages << caption + ": " + text;
    });
}

void TestToolkit::errorDisplayText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The rows fix one rule: a message ending in a letter or digit gets a full stop, and other
    // endings stay as they are.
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
    // The blank at the end counts as the last character, so nothing is trimmed or added.
    QTest::newRow("blank") << "Wait "
                           << "Wait ";
    QTest::newRow("empty") << ""
                           << "";
    // A letter outside ASCII counts as a letter too.
    QTest::newRow("Czech letter") << QString::fromUtf8("Chyba souboru č")
                                  << QString::fromUtf8("Chyba souboru č.");
}

void TestToolkit::errorDisplayText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The leading :: is needed because this test has the same name as the function it calls and
    // would hide it.
    QCOMPARE(::errorDisplayText(message), shown);
}

void TestToolkit::applicationTitle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // The folder goes, the name is cut at the dot and what follows the first character turns to
    // lower case: SORAVIN.EXE becomes SORAVIN, then Soravin.
    QTest::newRow("capitals and extension") << "/opt/soravin/SORAVIN.EXE"
                                            << "Soravin";
    // Cutting at the last dot would leave "Mod.ul" instead.
    QTest::newRow("cut at first dot") << "Mod.ul.exe"
                                      << "Mod";
    // The first character is not raised to a capital, only left alone.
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

void TestToolkit::handlerErrorsAreShownAndProgramGoesOn()
{
    useMessageSink();
    QCOMPARE(m_application->Title(), QStringLiteral("tst_toolkit"));

    // The first press throws inside the handler. The error must be turned into one message, and
    // the window must still take the second press.
    QTest::mouseClick(Tested->BitBtn1, Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{"tst_toolkit: I/O error 32."});
    QTest::mouseClick(Tested->BitBtn1, Qt::LeftButton);
    QCOMPARE(Tested->presses, 2);
    // Still one message: the second press ran without an error.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(Tested->isVisible());
}

void TestToolkit::errorDisplayIsOneModalBox()
{
    QString seen;
    QWidget *focusDuringBox = nullptr;
    // Set up before the click, which is expected not to return until the box is closed.
    whenBoxIsUp([&](QMessageBox *box) {
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        // All five properties go into one string, so a single comparison shows every difference at
        // once. Icon and modality appear as their numbers.
        seen = QStringList{box->windowTitle(), box->text(), buttons.join(','),
                           QString::number(box->icon()), QString::number(box->windowModality())}
                   .join('|');
        // Whatever takes the focus while the box is up, it comes back afterwards.
        Tested->Edit1->setFocus();
        // Asks the window for its own focus widget, because the application's focus may be in the
        // box at this time.
        focusDuringBox = Tested->focusWidget();
    });
    QTest::mouseClick(Tested->BitBtn1, Qt::LeftButton);
    QCOMPARE(seen, QStringLiteral("tst_toolkit|I/O error 32.|OK|%1|%2")
                       .arg(int(QMessageBox::Critical))
                       .arg(int(Qt::ApplicationModal)));
    // Afterwards the learner is back on the button pressed.
    QCOMPARE(focusDuringBox, Tested->Edit1->editor());
    // Retried, since the focus may come back only after further events.
    QTRY_COMPARE(QApplication::focusWidget(), Tested->BitBtn1);
}

void TestToolkit::errorDisplayOffersTheDetail_data()
{
    QTest::addColumn<QString>("detail");
    // Without a detail the expected text is "The sound failed.|", with nothing after the bar.
    QTest::newRow("none") << QString();
    QTest::newRow("why the sound library cannot be loaded")
        << QStringLiteral("Cannot load library libsoravin_sound.so: file too short");
}

void TestToolkit::errorDisplayOffersTheDetail()
{
    // The message stays as it is; the detail is under the box's "Show Details...", if any.
    QFETCH(QString, detail);
    QString seen;
    whenBoxIsUp([&](QMessageBox *box) { seen = box->text() + u'|' + box->detailedText(); });
    // Shown directly, without a handler that throws. The text gets its full stop as before, while
    // the detail must arrive unchanged.
    m_application->ShowException(EMCIDeviceError(QStringLiteral("The sound failed"), detail));
    QCOMPARE(seen, QStringLiteral("The sound failed.|") + detail);
}

void TestToolkit::designProblems_data()
{
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<std::vector<TControlDesign>>("controls");
    // The exact messages in their order; an empty list means the description is accepted.
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("backdrop fills the window")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TEditDesign{TCONTROL(Edit1), .rect = {10, 10, 50, 21}}}
        << QStringList{};
    // The picture ends at 290, so the right-hand 10 of the 300 columns are left uncovered.
    QTest::newRow("client area written larger than the controls")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .rect = {0, 0, 290, 200}}}
        << QStringList{"the visible controls span 0, 0, 290 x 200, the client area is "
                       "0, 0, 300 x 200"};
    // The span is the union of the visible controls: the field ends at 280 + 50 = 330, which is
    // beyond 300.
    QTest::newRow("a control beyond the backdrop")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TEditDesign{TCONTROL(Edit1), .rect = {280, 10, 50, 21}}}
        << QStringList{"the visible controls span 0, 0, 330 x 200, the client area is "
                       "0, 0, 300 x 200"};
    // The field reaches the right and bottom edges (10 + 50 = 60, 10 + 21 = 31), yet the span must
    // also start at 0, 0.
    QTest::newRow("controls away from the corner")
        << QSize(60, 31)
        << std::vector<TControlDesign>{TEditDesign{TCONTROL(Edit1), .rect = {10, 10, 50, 21}}}
        << QStringList{"the visible controls span 10, 10, 50 x 21, the client area is "
                       "0, 0, 60 x 31"};
    // A hidden control does not widen the span but is checked on its own: 250 + 60 = 310 lies
    // beyond 300.
    QTest::newRow("hidden control outside")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TImageDesign{TCONTROL(Image2), .rect = {250, 0, 60, 20},
                                                    .visible = false}}
        << QStringList{"hidden Image2 at 250, 0, 60 x 20 lies outside the client area"};
    // A name must be the control's kind and a number, but need not match the member: Image2 named
    // "Image1" brings no complaint, while a field named "Image3" does.
    QTest::newRow("name written by hand")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{.control = &Image1,
                                                    .name = "Backdrop",
                                                    .fillsWindow = true},
                                       TImageDesign{.control = &Image2,
                                                    .name = "Image1",
                                                    .rect = {0, 0, 10, 10}},
                                       TEditDesign{.control = &Edit1,
                                                   .name = "Image3",
                                                   .rect = {0, 0, 10, 10}}}
        << QStringList{"Backdrop is not named Image with an ordinal",
                       "Image3 is not named Edit with an ordinal"};
    QTest::newRow("print dialog has no place in the window")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TPrintDialogDesign{TCONTROL(PrintDialog1)}}
        << QStringList{};
    QTest::newRow("print dialog named by hand")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TPrintDialogDesign{.control = &PrintDialog1,
                                                          .name = "Printer1"}}
        << QStringList{"Printer1 is not named PrintDialog with an ordinal"};
    // The player ends at 10 + 30 = 40 and the bar starts at 44, so they do not meet. Lying on the
    // backdrop is not reported as an overlap.
    QTest::newRow("player and bar side by side on the backdrop")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TMediaPlayerDesign{TCONTROL(MediaPlayer1), .rect = {10, 10, 85, 30}},
                                       TPositionBarDesign{TCONTROL(PositionBar1), .rect = {10, 44, 160, 26}}}
        << QStringList{};
    // The picture covers columns 150 to 209 and rows 0 to 49, the bar columns 10 to 169 from row
    // 44 on. They share a corner, and being hidden does not excuse the picture.
    QTest::newRow("a hidden title picture over the bar")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TImageDesign{TCONTROL(Image2), .rect = {150, 0, 60, 50},
                                                    .visible = false},
                                       TPositionBarDesign{TCONTROL(PositionBar1), .rect = {10, 44, 160, 26}}}
        << QStringList{"PositionBar1 overlaps Image2"};
    // The player ends at row 40 and the bar starts at 30. Both kinds are checked for overlaps, so
    // the pair is reported once from either side.
    QTest::newRow("bar over the player")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TMediaPlayerDesign{TCONTROL(MediaPlayer1), .rect = {10, 10, 85, 30}},
                                       TPositionBarDesign{TCONTROL(PositionBar1), .rect = {10, 30, 160, 26}}}
        << QStringList{"MediaPlayer1 overlaps PositionBar1", "PositionBar1 overlaps MediaPlayer1"};
    QTest::newRow("name twice")
        << QSize(300, 200)
        << std::vector<TControlDesign>{TImageDesign{TCONTROL(Image1), .fillsWindow = true},
                                       TImageDesign{TCONTROL(Image1), .rect = {0, 0, 10, 10}}}
        << QStringList{"Image1 is named twice"};
}

void TestToolkit::designProblems()
{
    QFETCH(QSize, clientSize);
    QFETCH(std::vector<TControlDesign>, controls);
    QFETCH(QStringList, problems);
    const TFormDesign design{
        .caption = "Checked", .position = {}, .clientSize = clientSize, .controls = controls};
    QCOMPARE(::designProblems(design), problems);
}

void TestToolkit::builderRefusesFaultyDesign()
{
    // Passes only for an EDesignError; no exception or one of an unrelated type fails the test.
    QVERIFY_THROWS_EXCEPTION(EDesignError, m_application->CreateForm(Faulty));
}

void TestToolkit::controlsAndLayout()
{
    // The client area is the extent of the visible controls from the top-left corner.
    QCOMPARE(Tested->size(), QSize(900, 300));
    // The backdrop was described without a rectangle and takes its size from the window.
    QCOMPARE(Tested->Image1->geometry(), QRect(0, 0, 900, 300));
    // Pictures and captions lie beneath every button, field and panel.
    const QObjectList children = Tested->children();
    // Among Qt siblings a later child lies on top. The description lists BitBtn1 before Label2, so
    // list order alone would put the label above the button.
    QVERIFY(children.indexOf(Tested->Label2) < children.indexOf(Tested->BitBtn1));
    // A caption label takes the size of its text; a wrapping one keeps its width.
    QVERIFY(Tested->Label1->width() > 20);
    // The width stays at the 60 written, while the height grows past the written 10 to hold at
    // least two lines.
    QCOMPARE(Tested->Label2->width(), 60);
    QVERIFY(Tested->Label2->height() >= 2 * Tested->Label2->fontMetrics().height());
    // Tab order as described: the field first, then the button; the panel is skipped.
    QTRY_COMPARE(QApplication::focusWidget(), Tested->Edit1->editor());
    // Focus starts on the field, whose tabOrder is 0. The second Tab must wrap round to it, which
    // shows that the panel is no stop.
    QTest::keyClick(Tested, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Tested->BitBtn1);
    QTest::keyClick(Tested, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Tested->Edit1->editor());

    // The print dialog belongs to the window without being a control on it.
    QVERIFY(Tested->PrintDialog1);
    // As a child of the window, the dialog is destroyed with it.
    QCOMPARE(Tested->PrintDialog1->parent(), Tested);
    QCOMPARE(Tested->PrintDialog1->objectName(), QStringLiteral("PrintDialog1"));
    QVERIFY(!Tested->PrintDialog1->isWidgetType());

    // The picture is shown at its natural size from the corner and never stretched:
    // beyond its 838 columns the window's own colour shows.
    const QImage window = Tested->grab().toImage();
    // Column 700 lies within the picture and must match it pixel for pixel; a stretched picture
    // would show a different spot there. Column 870 lies to the right of it.
    QCOMPARE(window.pixelColor(700, 250), Tested->Image1->picture().toImage().pixelColor(700, 250));
    QCOMPARE(window.pixelColor(870, 250), Tested->palette().color(QPalette::Window));
}

void TestToolkit::minimizingMainWindowTakesOthersAlong()
{
    // Both windows exist before the main one is minimized, but only Other is on screen.
    m_application->CreateForm(Other);
    Other->Show();
    m_application->CreateForm(NeverShown);

    Tested->setWindowState(Qt::WindowMinimized);
    QVERIFY(Other->isMinimized());
    QVERIFY(!NeverShown->isVisible());
    Tested->setWindowState(Qt::WindowNoState);
    QVERIFY(!Other->isMinimized());
    QVERIFY(Other->isVisible());
    // Restoring must bring back only what was up before, not every window that exists.
    QVERIFY(!NeverShown->isVisible());

    // Minimizing another window leaves the rest alone.
    Other->setWindowState(Qt::WindowMinimized);
    QVERIFY(!Tested->isMinimized());
}

void TestToolkit::buttonFaceIsCentredAndSinksWhenHeld()
{
    TBitBtn *button = Tested->BitBtn1;
    // Takes the focus off the button, so the grabs show it unfocused.
    Tested->Edit1->setFocus();
    const QImage face = button->face().toImage();
    // The face is one pixel larger than the button both ways. Centring it shifts it by half a
    // pixel, which comes to 0, so pixel 70, 15 is the same spot in both.
    QCOMPARE(face.size(), QSize(150, 34));

    const QImage up = button->grab().toImage();
    QCOMPARE(up.size(), QSize(149, 33));
    QCOMPARE(up.pixelColor(70, 15), face.pixelColor(70, 15));
    // Draws the held state without a mouse press, so the handler does not run.
    button->setDown(true);
    const QImage down = button->grab().toImage();
    button->setDown(false);
    // Held down, the face moves one pixel right and one down: what was at 70, 15 is now at 71, 16.
    // The next line checks the same shift at a second spot.
    QCOMPARE(down.pixelColor(71, 16), face.pixelColor(70, 15));
    QCOMPARE(down.pixelColor(40, 20), up.pixelColor(39, 19));
    // Guards against a face of one plain colour, where the shifted pixels would match even if
    // nothing had moved.
    QVERIFY(down != up);
}

void TestToolkit::panelShowsItsFirstLine()
{
    TMemo memo;
    memo.resize(150, 60);
    memo.show();
    // The lines are added while the panel is showing, when following the newest line would scroll
    // it to the end.
    for (int i = 0; i < 100; ++i)
        memo.lines().add(QByteArray::number(i));
    QCoreApplication::processEvents();
    const QPlainTextEdit &shown = *memo.editor();
    QCOMPARE(shown.blockCount(), 100);
    // The panel shows its first lines, with the caret before the first one.
    QCOMPARE(shown.textCursor().position(), 0);
    // The scroll bar of a plain text editor counts lines, so most of the hundred remain below the
    // 60 pixels in view.
    QVERIFY(shown.verticalScrollBar()->maximum() > 90);
    QCOMPARE(shown.verticalScrollBar()->value(), 0);
    QVERIFY(shown.viewport()->rect().contains(shown.cursorRect()));
    // Looks up the line drawn near the top-left corner, a check on what is visible and not just on
    // the scroll bar's value.
    QCOMPARE(shown.cursorForPosition(QPoint(5, 5)).block().text(), QStringLiteral("0"));
}

void TestToolkit::panelTextKeepsClearOfEdges_data()
{
    QTest::addColumn<TBorder>("border");
    QTest::addColumn<TScrollBars>("scrollBars");
    // The two rows differ in what borders the text: a frame and a scroll bar, or nothing at all.
    QTest::newRow("border and scroll bar") << TBorder::Sunken << TScrollBars::Vertical;
    QTest::newRow("neither") << TBorder::None << TScrollBars::None;
}

// Letters do not touch the panel's border or its scroll bar: the outer columns of the text
// area show only the panel's colour, however full its lines are.
void TestToolkit::panelTextKeepsClearOfEdges()
{
    QFETCH(TBorder, border);
    QFETCH(TScrollBars, scrollBars);

    const QColor paper(0xFB, 0xEF, 0x9F);
    TMemo memo;
    // Applied directly, without a window to build it, so there is no member pointer to fill and
    // control stays null.
    memo.applyDesign(
        {.control = nullptr,
         .name = QStringLiteral("Memo1"),
         .rect = {0, 0, 240, 120},
         .font = TFontDesign{.family = QStringLiteral("Arial"), .pixelHeight = 24, .bold = true},
         .color = paper,
         .scrollBars = scrollBars,
         .border = border});
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    // Two hundred wide letters with no blank between them are far more than 240 pixels hold, so
    // the text would reach the edges if nothing held it back.
    memo.lines().add(QByteArray(200, 'W'));
    memo.lines().add(QByteArray(200, 'M'));
    // Comes before the grab, so that the picture contains the lines just added.
    memo.updateDisplay();
    const QImage text = memo.editor()->viewport()->grab().toImage();
    const QColor base = paper;
    int inkNearLeft = 0;
    for (int y = 0; y < text.height(); ++y) {
        // Three columns at either side must be bare in every row; the message names the first
        // pixel that is not.
        for (int x : {0, 1, 2, text.width() - 3, text.width() - 2, text.width() - 1})
            QVERIFY2(text.pixelColor(x, y) == base,
                     qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        for (int x = 3; x < 10; ++x)
            inkNearLeft += text.pixelColor(x, y) != base;
    }
    // Without this, an empty panel would pass the check above. Ink in columns 3 to 9 proves that
    // letters were drawn and start close to the edge.
    QVERIFY(inkNearLeft > 0);
}

void TestToolkit::disabledPlayerGlyphStandsOut_data()
{
    QTest::addColumn<TPlayerButton::Glyph>("glyph");
    QTest::newRow("Play") << TPlayerButton::Glyph::Play;
    QTest::newRow("Pause") << TPlayerButton::Glyph::Pause;
    QTest::newRow("Prev") << TPlayerButton::Glyph::Prev;
}

// A disabled player button shows its glyph as a grey outline that a learner can still tell
// from the button face: at least three to one in contrast.
void TestToolkit::disabledPlayerGlyphStandsOut()
{
    QFETCH(TPlayerButton::Glyph, glyph);

    // Declared before the button so that it is destroyed after it; the other way round it would
    // try to delete its child, which lives on the stack.
    QWidget host;
    TPlayerButton button(glyph, &host);
    button.resize(29, 30);
    button.setEnabled(false);
    const QImage shown = button.grab().toImage();
    // Relative luminance of an sRGB colour: the channels are made linear, then weighted by how
    // bright they look. Black gives 0 and white gives 1.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    // Taken at column 5, left of the area searched for the glyph, so it stands for the bare face.
    const double face = luminance(shown.pixelColor(5, 15));
    // Starts at the face's own value: if no glyph is drawn the contrast comes to 1 and the test
    // fails.
    double darkest = face;
    for (int y = 9; y <= 22; ++y)
        for (int x = 8; x <= 21; ++x)
            darkest = std::min(darkest, luminance(shown.pixelColor(x, y)));
    // The 0.05 keeps the ratio finite for black. With a face of 0.60, for example, the outline may
    // be no lighter than 0.65 / 3 - 0.05, about 0.17.
    const double contrast = (face + 0.05) / (darkest + 0.05);
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
}

void TestToolkit::accessibility()
{

    // Qt owns the interfaces returned here, so nothing is deleted.
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(Tested->BitBtn1);
    QCOMPARE(button->role(), QAccessible::Button);
    // The button shows a picture, so its name for a screen reader has to come from the label in
    // the description.
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("RESULTS"));
    QVERIFY(!button->state().disabled);
    Tested->BitBtn1->setEnabled(false);
    // The same interface is asked again: it must report the button's present state, not the one at
    // the time of the query.
    QVERIFY(button->state().disabled);

    QAccessibleInterface *image = QAccessible::queryAccessibleInterface(Tested->Image1);
    QCOMPARE(image->role(), QAccessible::Graphic);
    QCOMPARE(image->text(QAccessible::Description), QStringLiteral("Flat orange"));

    // Asked of the inner editor, the widget that holds the text, and not of the panel around it.
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(Tested->Memo1->editor());
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Panel"));
    QVERIFY(panel->textInterface());
    // The whole text, with one line break between the two lines and none after the last.
    QCOMPARE(panel->textInterface()->text(0, panel->textInterface()->characterCount()),
             QStringLiteral("fixed\nlines"));

    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(Tested->Label1);
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("(1)"));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(Tested);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tested window"));
}

// Creates the QApplication that widgets need before it runs the tests, so it exists before the
// first TApplication.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
