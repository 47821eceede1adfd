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
    EngineRecorder() : m_unit([this](const TSoundReport &report) { received(report); }) {}

    void record() override { m_unit.record(); }
    void playBack() override { m_unit.playBack(); }
    void stop() override { m_unit.stop(); }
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

    Mode m_mode = Mode::Idle;
    TSoundReport m_report;
    // Last, so that it goes first: its take and its sound go with the recorder.
    TRecorderUnit m_unit;
};

} // namespace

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
