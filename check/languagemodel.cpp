#include "check/languagemodel.h"

#include "check/aligner.h"

#include <QRegularExpression>
#include <QSet>

#include <array>
#include <cmath>
#include <map>

QByteArray transcriptLanguageModel(const QStringList &sentences, const QStringList &known)
{
    using Gram = QStringList;
    constexpr int order = 3;
    // The share of each seen count given to what was not seen after the same words.
    constexpr double discount = 0.5;
    const QSet<QString> vocabulary(known.cbegin(), known.cend());
    std::array<std::map<Gram, int>, order> counts;
    for (const QString &sentence : sentences) {
        Gram words{QStringLiteral("<s>")};
        for (const QString &word : spokenWords(sentence)) {
            if (vocabulary.contains(word))
                words += word;
        }
        words += QStringLiteral("</s>");
        for (int n = 1; n <= order; ++n) {
            for (qsizetype i = 0; i + n <= words.size(); ++i)
                ++counts[n - 1][words.mid(i, n)];
        }
    }
    // Unigrams by their counts ("<s>" is never heard, only followed); higher orders
    // discounted, the rest left to the order below through the back-off weight of the words
    // before.
    std::array<std::map<Gram, double>, order> probability;
    std::array<std::map<Gram, double>, order> backOff;
    int total = 0;
    for (const auto &[gram, count] : counts[0]) {
        if (gram.front() != u"<s>")
            total += count;
    }
    for (const auto &[gram, count] : counts[0])
        probability[0][gram] = gram.front() == u"<s>" ? 0.0 : double(count) / total;
    for (int n = 2; n <= order; ++n) {
        std::map<Gram, std::pair<int, int>> histories; // their count, and of words after them
        for (const auto &[gram, count] : counts[n - 1]) {
            auto &[seen, kinds] = histories[gram.first(n - 1)];
            seen += count;
            ++kinds;
        }
        std::map<Gram, double> lowerTaken;
        for (const auto &[gram, count] : counts[n - 1]) {
            const Gram history = gram.first(n - 1);
            probability[n - 1][gram] = (count - discount) / histories[history].first;
            lowerTaken[history] += probability[n - 2][gram.mid(1)];
        }
        for (const auto &[history, seen] : histories) {
            const double left = discount * seen.second / seen.first;
            backOff[n - 2][history] = left / std::max(1e-9, 1.0 - lowerTaken[history]);
        }
    }
    QByteArray arpa = "\\data\\\n";
    for (int n = 1; n <= order; ++n)
        arpa += QByteArray("ngram ") + QByteArray::number(n) + '=' +
                QByteArray::number(qsizetype(probability[n - 1].size())) + '\n';
    for (int n = 1; n <= order; ++n) {
        arpa += "\n\\" + QByteArray::number(n) + "-grams:\n";
        for (const auto &[gram, p] : probability[n - 1]) {
            arpa += QByteArray::number(p > 0 ? std::log10(p) : -99.0, 'f', 4) + ' ' +
                    gram.join(u' ').toUtf8();
            if (n < order) {
                const auto weight = backOff[n - 1].find(gram);
                if (weight != backOff[n - 1].end())
                    arpa += ' ' + QByteArray::number(std::log10(weight->second), 'f', 4);
            }
            arpa += '\n';
        }
    }
    return arpa + "\n\\end\\\n";
}

QByteArray pronunciationsOf(const QByteArray &dictionary, const QStringList &words,
                            QStringList *found)
{
    static const QRegularExpression variant(QStringLiteral("\\(\\d+\\)$"));
    const QSet<QString> wanted(words.cbegin(), words.cend());
    QSet<QString> had;
    QByteArray lines;
    for (const QByteArray &line : dictionary.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        QString word = QString::fromUtf8(line.first(space));
        word.remove(variant);
        if (!wanted.contains(word))
            continue;
        lines += line.trimmed() + '\n';
        had.insert(word);
    }
    if (found) {
        found->clear();
        for (const QString &word : words) {
            if (had.contains(word) && !found->contains(word))
                *found += word;
        }
    }
    return lines;
}
