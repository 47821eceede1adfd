// The loader against a plain read of the same file, and a panel showing a document against
// Qt's text widget given the same text in one call.
#include "common/textloader.h"
#include "text/codepage.h"
#include "toolkit/controls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

QTemporaryDir *folder = nullptr;

// Mixed short and very long lines, CR LF ends, Czech letters in code page 1250.
QByteArray makeDocument(qsizetype size)
{
    QRandomGenerator random(1250);
    const QByteArray words[] = {"school", "district",        "\xB9kola",   "maturita",
                                "grade",  "p\xF8\xEDli\x9A", "curriculum", "college"};
    QByteArray bytes;
    bytes.reserve(size + 2'000'000);
    while (bytes.size() < size) {
        const bool veryLong = random.bounded(400) == 0;
        const int wordsInLine = veryLong ? 100'000 : int(random.bounded(1, 14));
        for (int i = 0; i < wordsInLine; ++i) {
            bytes.append(words[random.bounded(8)]);
            bytes.append(' ');
        }
        bytes.append("\r\n");
    }
    return bytes;
}

void writeFile(const char *name, const QByteArray &bytes)
{
    QFile file(folder->filePath(QString::fromLatin1(name)));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

void BM_PlainRead50MB(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(folder->filePath("big.txt"));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        QByteArray bytes(lseek(fd, 0, SEEK_END), Qt::Uninitialized);
        lseek(fd, 0, SEEK_SET);
        qsizetype done = 0;
        for (ssize_t got; (got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done))) > 0;)
            done += got;
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(folder->filePath("big.txt")).size());
}

void BM_LoaderLines50MB(benchmark::State &state)
{
    QDir::setCurrent(folder->path());
    for (auto _ : state) {
        TextDocument document = readTextDocument("big.txt");
        benchmark::DoNotOptimize(document.count());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(folder->filePath("big.txt")).size());
}

// Both panels are painted once, as showing them on the screen does. Making and destroying
// the widgets is left out of the timing.
void BM_QtTextWidgetOneCall10MB(benchmark::State &state)
{
    QDir::setCurrent(folder->path());
    const QString text = decodeCp1250(readTextDocument("ten.txt").joined("\n"));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QPlainTextEdit>();
        edit->resize(675, 609);
        state.ResumeTiming();
        edit->setPlainText(text);
        benchmark::DoNotOptimize(edit->grab());
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}

void BM_PanelShowsDocument10MB(benchmark::State &state)
{
    QDir::setCurrent(folder->path());
    const TextDocument document = readTextDocument("ten.txt");
    for (auto _ : state) {
        state.PauseTiming();
        auto memo = std::make_unique<TMemo>();
        memo->resize(675, 609);
        memo->lines().addAll(TextDocument(document));
        state.ResumeTiming();
        memo->updateDisplay();
        benchmark::DoNotOptimize(memo->grab());
        state.PauseTiming();
        memo.reset();
        state.ResumeTiming();
    }
}

// A reading text button's whole work after its title picture: the loader fills the Reading
// window's panel and the panel is painted once. The longest sample reading text, then 10 MB.
void loadIntoReadingPanel(benchmark::State &state, const QByteArray &path)
{
    QDir::setCurrent(folder->path());
    TMemo memo;
    memo.applyDesign(
        {.control = nullptr,
         .name = QStringLiteral("Memo1"),
         .rect = {16, 72, 675, 609},
         .font = TFontDesign{.family = QStringLiteral("Arial Black"), .pixelHeight = 27},
         .scrollBars = TScrollBars::Vertical});
    for (auto _ : state) {
        LoadMemoFromTextFile(&memo, path);
        memo.updateDisplay();
        benchmark::DoNotOptimize(memo.grab());
    }
}

void BM_ReadingButtonLongestSample(benchmark::State &state)
{
    loadIntoReadingPanel(state, "texty\\reading\\Collage.txt");
}

void BM_ReadingButton10MB(benchmark::State &state)
{
    loadIntoReadingPanel(state, "ten.txt");
}

} // namespace

BENCHMARK(BM_ReadingButtonLongestSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingButton10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead50MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderLines50MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtTextWidgetOneCall10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelShowsDocument10MB)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    writeFile("big.txt", makeDocument(50 << 20));
    writeFile("ten.txt", makeDocument(10 << 20));
    // The longest of the sample reading texts, where the Reading window finds it.
    QDir(dir.path()).mkpath("texty/reading");
    QFile::copy(QStringLiteral(SORAVIN_SOURCE_DIR "/data/texty/reading/Collage.txt"),
                dir.filePath("texty/reading/Collage.txt"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
