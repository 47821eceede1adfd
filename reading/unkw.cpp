#include "reading/unkw.h"

#include "common/look.h"

TFormKW *FormKW = nullptr;

namespace {

// A key word, the run of spaces that sets its meaning in the second column, and the meaning.
QString keyWordLine(const char *word, int spaces, const char *meaning)
{
    return QString::fromUtf8(word) + QString(spaces, QLatin1Char(' ')) + QString::fromUtf8(meaning);
}

} // namespace

TFormDesign TFormKW::design()
{
    return {.caption = QStringLiteral("Key words"),
            .position = {201, 436},
            .clientSize = {577, 241},
            .controls = {
                TMemoDesign{TCONTROL(Memo1), .rect = {0, 0, 577, 241},
                            .lines = {keyWordLine("compulsory", 21, "povinný"),
                                      keyWordLine("curriculum", 23, "osnova"),
                                      keyWordLine("district", 29, "oblast, kraj"),
                                      keyWordLine("rather", 31, "spiše"),
                                      keyWordLine("includes", 27, "zahrnuje"),
                                      keyWordLine("vocational", 23, "odborny"),
                                      keyWordLine("extracurricular", 16, "mimoškolní"),
                                      keyWordLine("graduation", 22, "dokončení studia, maturita"),
                                      keyWordLine("gown", 32, "roucho")},
                            .font = Look::arialBold(21), .color = Look::lightYellow,
                            .border = TBorder::None,
                            .description = QStringLiteral("Key words with their Czech meanings")},
            }};
}
