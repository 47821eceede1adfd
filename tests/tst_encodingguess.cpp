// The guess of a text's encoding (guessEncoding), on the corpus of teachers' texts: each row
// named as the row expects, and its text given back by decodeText where one encoding gives it.
#include "encodingcorpus.h"
#include "text/encodingguess.h"

#include <QtTest>

class TestEncodingGuess : public QObject
{
    Q_OBJECT
private slots:
    void corpus_data();
    void corpus();
};

void TestEncodingGuess::corpus_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("text");
    const QList<EncodingCorpus::Case> cases = EncodingCorpus::cases();
    QVERIFY2(cases.size() > 30, "the corpus was not made");
    for (const EncodingCorpus::Case &text : cases) {
        QVERIFY2(!text.bytes.isEmpty(), qPrintable(text.name + " has no bytes"));
        QTest::newRow(qPrintable(text.name)) << text.bytes << text.expected << text.text;
    }
}

void TestEncodingGuess::corpus()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, text);

    const EncodingGuess guess = guessEncoding(bytes);
    if (expected == QLatin1String("lines")) {
        QCOMPARE(int(guess.kind), int(EncodingGuess::Windows1250));
        QVERIFY2(!guess.foreignLines.isEmpty(), "no line named as pasted in");
        return;
    }
    QCOMPARE(guess.name, expected);
    const bool shownAsMeant = expected == QLatin1String("Windows-1250");
    QCOMPARE(guess.kind == EncodingGuess::Windows1250, shownAsMeant);
    if (shownAsMeant)
        QCOMPARE(guess.foreignLines.size(), qsizetype(0));
    if (!text.isEmpty() && guess.kind != EncodingGuess::Document) {
        const std::optional<QString> decoded = decodeText(bytes, guess);
        QVERIFY2(decoded, "not valid in the encoding guessed");
        QCOMPARE(*decoded, text.normalized(QString::NormalizationForm_C));
    }
}

QTEST_GUILESS_MAIN(TestEncodingGuess)
#include "tst_encodingguess.moc"
