#include "media/soundrecorder.h"

#include <QObject>

namespace {

TSoundRecorder::Factory &factory()
{
    static TSoundRecorder::Factory made;
    return made;
}

// A recorder whose take and streams the sound engine holds.
class EngineRecorder final : public TSoundRecorder
{
public:
    EngineRecorder()
    {
        m_unit = TSoundEngine::instance().addUnit(
            &m_context, [this](const TSoundReport &report) { received(report); });
    }

    void record() override { TSoundEngine::instance().record(m_unit); }
    void playBack() override { TSoundEngine::instance().playBack(m_unit); }
    void stop() override { TSoundEngine::instance().stop(m_unit); }
    Mode mode() const override { return m_mode; }
    qint64 recordedMs() const override { return m_report.takeMs; }
    qint64 playedMs() const override { return m_report.positionMs; }
    double level() const override { return m_report.level; }

private:
    void received(const TSoundReport &report)
    {
        m_mode = report.mode == TSoundReport::Mode::Recording ? Mode::Recording
                 : report.mode == TSoundReport::Mode::Playing ? Mode::Playing
                                                              : Mode::Idle;
        m_report = report;
        if (reported)
            reported(report);
    }

    int m_unit = 0;
    Mode m_mode = Mode::Idle;
    TSoundReport m_report;
    // What the engine's reports come to: it goes with the recorder, and the take with it.
    QObject m_context;
};

} // namespace

QString TSoundRecorder::errorText(int code)
{
    return TSoundEngine::errorText(code);
}

void TSoundRecorder::setFactory(Factory made)
{
    factory() = std::move(made);
}

std::unique_ptr<TSoundRecorder> TSoundRecorder::make()
{
    if (factory())
        return factory()();
    return std::make_unique<EngineRecorder>();
}
