#pragma once

// Texts as teachers' editors save them: the same Czech, Slovak, English and Russian texts in
// every encoding a teacher meets, short and long, with lines pasted in from another one. The
// check's table test and the bench that weighs encoding detectors read the same rows.

#include <QByteArray>
#include <QList>
#include <QString>

#ifdef Q_OS_WIN
#include <QStringEncoder>

#include <windows.h>

#include <cstring>
#else
#include <iconv.h>
#endif

namespace EncodingCorpus {

// One text as it lies on disk.
struct Case
{
    QString name;
    QByteArray bytes;
    // What the check must call it: "Windows-1250" for a text that shows as meant, else the
    // encoding it is saved in as the check names it ("UTF-8", "UTF-16", "CP852", ...), or
    // "lines" for a Windows-1250 text with lines pasted in from another encoding.
    QString expected;
    // The text as its writer meant it; empty where no one encoding gives it back.
    QString text;
};

#ifdef Q_OS_WIN
// Encodes text with Windows' own converter, as iconv's names name its code pages; "UTF-16LE"
// and the like give no mark. Empty where a letter has no place in the encoding.
inline QByteArray encoded(const QString &text, const char *encoding)
{
    const struct
    {
        const char *name;
        QStringConverter::Encoding encoding;
    } unicode[] = {{"UTF-16LE", QStringConverter::Utf16LE},
                   {"UTF-16BE", QStringConverter::Utf16BE},
                   {"UTF-32LE", QStringConverter::Utf32LE}};
    for (const auto &form : unicode) {
        if (std::strcmp(encoding, form.name) == 0) {
            QStringEncoder encoder(form.encoding, QStringConverter::Flag::Stateless);
            return encoder(text);
        }
    }
    const struct
    {
        const char *name;
        UINT codePage;
    } pages[] = {{"UTF-8", CP_UTF8},      {"CP1250", 1250},     {"CP1252", 1252},
                 {"CP852", 852},          {"ISO-8859-2", 28592}, {"KOI8-R", 20866},
                 {"MAC-CENTRALEUROPE", 10029}};
    for (const auto &page : pages) {
        if (std::strcmp(encoding, page.name) != 0)
            continue;
        const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
        BOOL defaulted = FALSE;
        BOOL *ask = page.codePage == CP_UTF8 ? nullptr : &defaulted;
        const DWORD flags = page.codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
        const int size = WideCharToMultiByte(page.codePage, flags, wide, int(text.size()),
                                             nullptr, 0, nullptr, ask);
        QByteArray out(size, Qt::Uninitialized);
        if (size > 0)
            WideCharToMultiByte(page.codePage, flags, wide, int(text.size()), out.data(), size,
                                nullptr, ask);
        return defaulted || (size == 0 && !text.isEmpty()) ? QByteArray() : out;
    }
    return {};
}
#else
// Encodes text with the C library's converter; "UTF-16LE" and the like give no mark.
inline QByteArray encoded(const QString &text, const char *encoding)
{
    const QByteArray utf8 = text.toUtf8();
    const iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == iconv_t(-1))
        return {};
    QByteArray out(utf8.size() * 4 + 16, Qt::Uninitialized);
    char *from = const_cast<char *>(utf8.constData());
    size_t left = size_t(utf8.size());
    char *to = out.data();
    size_t room = size_t(out.size());
    const bool done = iconv(converter, &from, &left, &to, &room) != size_t(-1) && left == 0;
    iconv_close(converter);
    if (!done)
        return {};
    out.truncate(to - out.constData());
    return out;
}
#endif

// Lines joined with Windows line breaks, as the texts of the data folder are.
inline QString lines(std::initializer_list<const char16_t *> list)
{
    QString text;
    for (const char16_t *line : list)
        text += QString::fromUtf16(line) + QStringLiteral("\r\n");
    return text;
}

inline const QString czechShort = lines({u"Příliš žluťoučký kůň úpěl ďábelské ódy."});
inline const QString czechLong = lines({
    u"Školní systém v USA",
    u"Děti chodí do mateřské školy od tří let; povinná školní docházka začíná v šesti letech.",
    u"Základní škola trvá šest až osm let, podle toho, ve kterém státě žák bydlí.",
    u"Po ní následuje střední škola (high school), kterou studenti končí ve věku osmnácti let.",
    u"Většina žáků pak pokračuje na vysoké škole nebo na univerzitě; studium je často drahé.",
    u"Úkol: Přečtěte si text a odpovězte na otázky. Použijte slovíčka z glosáře.",
    u"Poznámka: „college“ neznamená totéž co česká kolej – je to vysoká škola.",
});
// The long text with the signs that ISO-8859-2 and CP852 lack in plain forms.
inline const QString czechPlain =
    QString(czechLong).replace(u'„', u'"').replace(u'“', u'"').replace(u'–', u'-');
inline const QString czechCommon =
    lines({u"Dnes se učíme nová slovíčka: úkol, řeka, dům, cena, okno, věta a písmeno."});
inline const QString slovakShort = lines({u"Ľúbiť ľad, kĺb a vŕba; Ĺ a Ŕ sú zriedkavé."});
inline const QString slovakLong = lines({
    u"Školský systém na Slovensku",
    u"Deti chodia do materskej školy od troch rokov; povinná školská dochádzka začína v šiestich.",
    u"Základná škola má deväť ročníkov a žiaci v nej získajú základné vzdelanie.",
    u"Ľudia často hovoria, že učiteľ má ľahkú prácu, ale nie je to pravda.",
    u"Vo vŕbe pri potoku sedel vták; kĺb na nohe ho bolel a ĺ a ŕ sú dlhé slabikotvorné hlásky.",
    u"Úloha: Prečítajte si text a odpovedzte na otázky, ktoré sú pod ním.",
});
inline const QString hacekAlone =
    lines({u"Háček", u"Znak ˇ se píše nad písmena c, d, e, n, r, s, t a z."});
inline const QString byChance = lines({u"píšťala"});
inline const QString english = lines({u"The school year in the USA begins in late August.",
                                      u"Students take the SAT or the ACT before college."});
inline const QString englishSigns =
    lines({u"Fees", u"Tuition is €9,250 a year – about „a lot“ of money…"});
inline const QString withChinese = lines({u"Slovíčka: škola 学校, učitel 老师."});
inline const QString withGreek = lines({u"Řecky se škola řekne σχολείο a učitel δάσκαλος."});
inline const QString withEmoji = lines({u"Dobrá práce! 😀 Těšíme se na další úkol."});
inline const QString withEnye = lines({u"Line", u"Año nuevo, señor."});
inline const QString western =
    lines({u"Voilà: the señor ordered a crème brûlée at the façade café.",
           u"Ångström was a Swedish physicist; Zürich lies in Switzerland."});
inline const QString russian =
    lines({u"Привет! Это русский текст о школе.", u"Дети учатся в школе одиннадцать лет."});

// The lines of a text, one encoding for all but one line in another.
inline QByteArray withLineIn(const QString &text, int line, const char *rest, const char *other)
{
    QStringList parts = text.split(QStringLiteral("\r\n"));
    QByteArray bytes;
    for (int i = 0; i < parts.size(); ++i) {
        bytes += encoded(parts[i], i == line ? other : rest);
        if (i + 1 < parts.size())
            bytes += "\r\n";
    }
    return bytes;
}

inline QList<Case> cases()
{
    const auto row = [](const char *name, const QString &text, const char *encoding,
                        const char *expected) {
        return Case{QString::fromUtf8(name), encoded(text, encoding), QString::fromUtf8(expected),
                    text};
    };
    const auto withMark = [](const QByteArray &mark, const QByteArray &bytes) {
        return mark + bytes;
    };
    QList<Case> list;
    // Right Windows-1250 texts are never called wrong.
    list << row("Windows-1250 Czech short", czechShort, "CP1250", "Windows-1250")
         << row("Windows-1250 Czech long", czechLong, "CP1250", "Windows-1250")
         << row("Windows-1250 Czech common letters", czechCommon, "CP1250", "Windows-1250")
         << row("Windows-1250 Slovak short", slovakShort, "CP1250", "Windows-1250")
         << row("Windows-1250 Slovak long", slovakLong, "CP1250", "Windows-1250")
         << row("Windows-1250 Slovak word", lines({u"ľúbiť"}), "CP1250", "Windows-1250")
         << row("Windows-1250 lone caron", hacekAlone, "CP1250", "Windows-1250")
         << row("Windows-1250 valid UTF-8 by chance", byChance, "CP1250", "Windows-1250")
         << row("Windows-1250 signs", englishSigns, "CP1250", "Windows-1250")
         << row("ASCII English", english, "CP1250", "Windows-1250");
    // UTF-8.
    list << row("UTF-8 Czech short", czechShort, "UTF-8", "UTF-8")
         << row("UTF-8 Czech long", czechLong, "UTF-8", "UTF-8")
         << row("UTF-8 Slovak long", slovakLong, "UTF-8", "UTF-8")
         << Case{QStringLiteral("UTF-8 with its mark"),
                 withMark("\xEF\xBB\xBF", encoded(czechShort, "UTF-8")), QStringLiteral("UTF-8"),
                 czechShort}
         << row("UTF-8 with Chinese", withChinese, "UTF-8", "UTF-8")
         << row("UTF-8 with Greek", withGreek, "UTF-8", "UTF-8")
         << row("UTF-8 with emoji", withEmoji, "UTF-8", "UTF-8")
         << row("UTF-8 with a Spanish letter", withEnye, "UTF-8", "UTF-8")
         << Case{QStringLiteral("UTF-8 decomposed"),
                 czechShort.normalized(QString::NormalizationForm_D).toUtf8(),
                 QStringLiteral("UTF-8"), czechShort.normalized(QString::NormalizationForm_D)}
         << Case{QStringLiteral("UTF-8 decomposed long"),
                 czechLong.normalized(QString::NormalizationForm_D).toUtf8(),
                 QStringLiteral("UTF-8"), czechLong.normalized(QString::NormalizationForm_D)};
    // Unicode of two and four bytes a character.
    list << Case{QStringLiteral("UTF-16 with its mark"),
                 withMark("\xFF\xFE", encoded(czechShort, "UTF-16LE")), QStringLiteral("UTF-16"),
                 czechShort}
         << Case{QStringLiteral("UTF-16 big-endian with its mark"),
                 withMark("\xFE\xFF", encoded(czechLong, "UTF-16BE")), QStringLiteral("UTF-16"),
                 czechLong}
         << row("UTF-16 without its mark", czechLong, "UTF-16LE", "UTF-16")
         << row("UTF-16 short without its mark", czechShort, "UTF-16LE", "UTF-16")
         << Case{QStringLiteral("UTF-32 with its mark"),
                 withMark(QByteArray("\xFF\xFE\0\0", 4), encoded(czechShort, "UTF-32LE")),
                 QStringLiteral("UTF-32"), czechShort}
         << row("UTF-32 without its mark", czechShort, "UTF-32LE", "UTF-32")
         << Case{QStringLiteral("UTF-16 with a byte too many"),
                 withMark("\xFF\xFE", encoded(czechLong, "UTF-16LE")) + '\n',
                 QStringLiteral("UTF-16"), QString()}
         << Case{QStringLiteral("UTF-16 without its mark, a byte too many"),
                 encoded(czechLong, "UTF-16LE") + '\n', QStringLiteral("UTF-16"), QString()};
    // Other 8-bit encodings.
    list << row("ISO-8859-2 Czech short", czechShort, "ISO-8859-2", "ISO-8859-2")
         << row("ISO-8859-2 Czech long", czechPlain, "ISO-8859-2", "ISO-8859-2")
         << row("ISO-8859-2 Slovak long", slovakLong, "ISO-8859-2", "ISO-8859-2")
         << row("Windows-1252 Western letters", western, "CP1252", "Windows-1252")
         << row("Windows-1252 pound and brulee",
                lines({u"Fees", u"Tuition is £9,250 a year. Crème brûlée."}), "CP1252",
                "Windows-1252")
         << row("Mac Central European short", czechShort, "MAC-CENTRALEUROPE",
                "Mac Central European")
         << row("Mac Central European long", czechLong, "MAC-CENTRALEUROPE", "Mac Central European")
         << row("CP852 short", czechShort, "CP852", "CP852")
         << row("CP852 long", czechPlain, "CP852", "CP852")
         << row("KOI8-R Russian", russian, "KOI8-R", "KOI8-R");
    // Lines pasted in from another encoding.
    list << Case{QStringLiteral("CP852 line in Windows-1250"),
                 withLineIn(czechPlain, 2, "CP1250", "CP852"), QStringLiteral("lines"), QString()}
         << Case{QStringLiteral("UTF-8 line in Windows-1250"),
                 withLineIn(czechLong, 4, "CP1250", "UTF-8"), QStringLiteral("lines"), QString()};
    // Not plain text.
    list << Case{QStringLiteral("RTF from WordPad"),
                 QByteArray("{\\rtf1\\ansi\\ansicpg1250\\deff0\\nouicompat\\deflang1029{\\fonttbl"
                            "{\\f0\\fnil\\fcharset238 Calibri;}}\r\n{\\*\\generator Riched20 "
                            "10.0.19041}\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\f0"
                            "\\fs22\\lang5 P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd k\\'f9"
                            "\\'f2\\par\r\n}\r\n"),
                 QStringLiteral("RTF"), QString()};
    return list;
}

// Texts written after the guess was settled on the rows above, to see how it does on texts it
// was not fitted to: the bench prints them apart (--held-out), and the check's test does not
// hold it to them (a French or Spanish text whose letters all read as Central European
// letters, and a Russian word of five letters, are known misses).
inline QList<Case> heldOutCases()
{
    const auto row = [](const char *name, const QString &text, const char *encoding,
                        const char *expected) {
        return Case{QString::fromUtf8(name), encoded(text, encoding), QString::fromUtf8(expected),
                    text};
    };
    const QString polish = lines({u"Lech Wałęsa navštívil Prahu; řekl, že Češi jsou přátelé."});
    const QString german = lines({u"Herr Müller z Mnichova říká: Grüße aus München."});
    const QString slovakIso = lines({u"Ľúbiť ľad, ťava a kôň."});
    const QString curly = lines({u"It’s “fine”, isn’t it? — yes."});
    const QString signs = lines({u"Cena: 5 €, teplota 20 °C, 3 × 4 = 12, § 5 zákona."});
    const QString french = lines({u"Où est la gare? Très bien, à bientôt."});
    const QString spanish = lines({u"El niño comió la piña en España."});
    const QString czechShort2 = lines({u"Tři sta třicet tři stříbrných stříkaček."});
    const QString slovak2 = lines({u"Ďakujem, že ste prišli; dúfam, že sa vám páčilo."});
    const QString poem =
        lines({u"Byl pozdní večer – první máj –", u"večerní máj – byl lásky čas."});
    QList<Case> list;
    list << row("1250 Polish name in Czech", polish, "CP1250", "Windows-1250")
         << row("1250 German words in Czech", german, "CP1250", "Windows-1250")
         << row("1250 signs", signs, "CP1250", "Windows-1250")
         << row("1250 Czech tongue twister", czechShort2, "CP1250", "Windows-1250")
         << row("1250 Slovak thanks", slovak2, "CP1250", "Windows-1250")
         << row("1250 Macha", poem, "CP1250", "Windows-1250")
         << row("ISO-8859-2 Slovak short", slovakIso, "ISO-8859-2", "ISO-8859-2")
         << row("ISO-8859-2 tongue twister", czechShort2, "ISO-8859-2", "ISO-8859-2")
         << row("ISO-8859-2 Slovak thanks", slovak2, "ISO-8859-2", "ISO-8859-2")
         << row("UTF-8 curly quotes", curly, "UTF-8", "UTF-8")
         << row("UTF-8 Macha", poem, "UTF-8", "UTF-8")
         << row("Windows-1252 French", french, "CP1252", "Windows-1252")
         << row("Windows-1252 Spanish", spanish, "CP1252", "Windows-1252")
         << row("CP852 Slovak thanks", slovak2, "CP852", "CP852")
         << row("CP852 Macha", QString(poem).replace(u'–', u'-'), "CP852", "CP852")
         << row("Mac CE Macha", poem, "MAC-CENTRALEUROPE", "Mac Central European")
         << row("Mac CE tongue twister", czechShort2, "MAC-CENTRALEUROPE", "Mac Central European")
         << row("KOI8-R school", lines({u"Школа"}), "KOI8-R", "KOI8-R")
         << row("UTF-16 Macha", poem, "UTF-16LE", "UTF-16");
    return list;
}

} // namespace EncodingCorpus
