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
    void strayByteIsNoPastedLine_data();
    void strayByteIsNoPastedLine();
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

// A byte that Windows-1250 lacks, alone in a right line: CP852 reads it as a letter, but the
// line was not pasted in from a DOS text; a line of DOS letters was.
void TestEncodingGuess::strayByteIsNoPastedLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("pasted"); // the lines pasted in, and from what
    QTest::newRow("after a word") << QByteArray("Glossary\r\nannouncements\x81\r\n")
                                  << QStringList();
    QTest::newRow("after a number") << QByteArray("(16).\x90\r\n") << QStringList();
    QTest::newRow("a line of DOS letters")
        << QByteArray("\x8Akoln\xED syst\xE9m v USA. D\xECti chod\xED do mate\xF8sk\xE9 \x9Akoly "
                      "od t\xF8\xED let.\r\nZ\xE1kladn\xED \x9Akola trv\xE1 \x9A"
                      "est let a "
                      "st\xF8"
                      "edn\xED \x9Akola \xE8ty\xF8"
                      "i roky.\r\nP\xFD\xA1li\xE7 "
                      "\xA7lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n")
        << QStringList{"2 CP852"};
}

void TestEncodingGuess::strayByteIsNoPastedLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, pasted);
    const EncodingGuess guess = guessEncoding(bytes);
    QCOMPARE(int(guess.kind), int(EncodingGuess::Windows1250));
    QStringList found;
    for (const EncodingGuess::ForeignLine &line : guess.foreignLines)
        found += QStringLiteral("%1 %2").arg(line.line).arg(line.name);
    QCOMPARE(found, pasted);
}

QTEST_GUILESS_MAIN(TestEncodingGuess)
#include "tst_encodingguess.moc"
