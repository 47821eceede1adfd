// The title window and the module menu, worked with mouse and keyboard as a learner does.
#include "app/unhlavni.h"
#include "app/unmenu.h"
#include "listening/unlisten.h"
#include "reading/unread.h"
#include "speaking/unspeak.h"
#include "testsupport.h"
#include "toolkit/pictures.h"
#include "toolkit/tform.h"
#include "uoe/unuoeng.h"
#include "writing/unwrite.h"

#include <QApplication>
#include <QTest>

class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void titleButtonOpensMenuOnce();
    void menuButtonsShowSections_data();
    void menuButtonsShowSections();
    void keyboardWorksTheButtons();
    void windowsShowTheirPictures();
    void ordinaryScreenDecodesNoLargerPictures();

private:
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<StartedProgram> m_program;
};

void TestNavigation::init()
{
    m_folder = std::make_unique<DataFolder>();
    m_folder->writeStartupFiles();
    m_program = std::make_unique<StartedProgram>(m_folder->path());
    m_program->application().ShowMainForm();
    QVERIFY(QTest::qWaitForWindowExposed(FormHlavni));
}

void TestNavigation::cleanup()
{
    m_program.reset();
    m_folder.reset();
}

void TestNavigation::titleButtonOpensMenuOnce()
{
    const int windows = QApplication::topLevelWidgets().size();
    QTest::mouseClick(FormHlavni->BitBtn1, Qt::LeftButton);
    QVERIFY(FormMenu->isVisible());
    FormMenu->move(300, 50);
    QTest::mouseClick(FormHlavni->BitBtn1, Qt::LeftButton);
    QVERIFY(FormMenu->isVisible());
    QVERIFY(FormHlavni->isVisible());
    QCOMPARE(FormMenu->pos(), QPoint(300, 50));
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

void TestNavigation::menuButtonsShowSections_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("window");
    QTest::newRow("Use of English") << "BitBtn1"
                                    << "Use of English"
                                    << "TFormUoE";
    QTest::newRow("Reading") << "BitBtn2"
                             << "Reading"
                             << "TFormRead";
    QTest::newRow("Listening") << "BitBtn3"
                               << "Listening"
                               << "TFormListen";
    QTest::newRow("Writing") << "BitBtn4"
                             << "Writing"
                             << "TFormWrite";
    QTest::newRow("Speaking") << "BitBtn5"
                              << "Speaking"
                              << "TFormSpeak";
}

void TestNavigation::menuButtonsShowSections()
{
    QFETCH(QString, button);
    QFETCH(QString, face);
    QFETCH(QString, window);

    FormMenu->Show();
    auto *bitBtn = FormMenu->findChild<TBitBtn *>(button);
    QVERIFY(bitBtn);
    QCOMPARE(bitBtn->faceLabel(), face);
    QTest::mouseClick(bitBtn, Qt::LeftButton);

    QStringList visible;
    for (TForm *form : m_program->application().Forms()) {
        if (form->isVisible())
            visible << form->metaObject()->className();
    }
    QCOMPARE(visible, (QStringList{"TFormHlavni", "TFormMenu", window}));
}

void TestNavigation::keyboardWorksTheButtons()
{
    // The title window's only button has the focus: Enter opens the menu.
    QTRY_COMPARE(QApplication::focusWidget(), FormHlavni->BitBtn1);
    QTest::keyClick(FormHlavni->BitBtn1, Qt::Key_Return);
    QVERIFY(FormMenu->isVisible());

    // In the menu the first button has the focus; Tab goes down the column; Space presses.
    QTRY_COMPARE(QApplication::activeWindow(), FormMenu);
    QTRY_COMPARE(QApplication::focusWidget(), FormMenu->BitBtn1);
    QTest::keyClick(FormMenu, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FormMenu->BitBtn2);
    QTest::keyClick(FormMenu->BitBtn2, Qt::Key_Space);
    QVERIFY(FormRead->isVisible());
    QVERIFY(!FormUoE->isVisible());
}

void TestNavigation::windowsShowTheirPictures()
{
    // The title lines lie over the title background, and the button over everything.
    const QImage title = FormHlavni->grab().toImage();
    const QImage face = FormHlavni->BitBtn1->face().toImage();
    QVERIFY(!face.isNull());
    QCOMPARE(title.pixelColor(296 + 100, 352 + 10), face.pixelColor(100, 10));
    const QImage line = FormHlavni->Image2->picture().toImage();
    QCOMPARE(line.size(), QSize(786, 103));
    QCOMPARE(title.pixelColor(104 + 400, 40), line.pixelColor(400, 40));
    // A picture that several windows show is decoded once and shared.
    FormMenu->BitBtn1Click();
    FormMenu->BitBtn2Click();
    QVERIFY(!FormUoE->Image1->picture().isNull());
    QCOMPARE(FormUoE->Image1->picture().cacheKey(), FormRead->Image1->picture().cacheKey());
    // Image2 is clipped to 801 x 89 and shows nothing of its own right of column 786.
    QCOMPARE(title.pixelColor(104 + 790, 5),
             FormHlavni->Image1->picture().toImage().pixelColor(104 + 790, 5));
}

// On a screen of ordinary density, every window painted decodes only the pictures of the
// ordinary size: those drawn for twice the density cost no time and no memory.
void TestNavigation::ordinaryScreenDecodesNoLargerPictures()
{
    for (TForm *form : m_program->application().Forms()) {
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->devicePixelRatioF(), 1.0);
        form->grab();
    }
    const QStringList decoded = Pictures::decoded();
    QVERIFY(decoded.contains(QStringLiteral("background.jpg")));
    QVERIFY(decoded.contains(QStringLiteral("face-print.bmp")));
    for (const QString &file : decoded)
        QVERIFY2(!file.contains(QStringLiteral("@2x")), qPrintable(file));
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
