#pragma once

// A recorder device that a test scripts: whether the next record() and playBack() fail, how
// long the take is, and when recording or playing back ends by itself. It reports at once.
#include "media/soundrecorder.h"

#include <memory>

class ScriptedRecorder final : public TSoundRecorder
{
public:
    // The test's view of the device it made, which lives on while its recorder does.
    struct Script
    {
        TSoundError recordError = TSoundError::NoError;
        TSoundError playBackError = TSoundError::NoError;
        // What record() and stop() leave as the take's length.
        qint64 takeMs = 12000;
        qint64 playedMs = 0;
        double level = 0.5;
        int records = 0;
        int playBacks = 0;
        // The device made last.
        ScriptedRecorder *device = nullptr;
    };

    explicit ScriptedRecorder(Script *script) : m_script(script) { script->device = this; }
    ~ScriptedRecorder() override
    {
        if (m_script->device == this)
            m_script->device = nullptr;
    }

    void record() override
    {
        ++m_script->records;
        if (m_script->recordError != TSoundError::NoError) {
            // The take stays as it was.
            m_mode = Mode::Idle;
            tell(TSoundReport::Reason::Failed, m_script->recordError);
            return;
        }
        m_recorded = 0;
        m_mode = Mode::Recording;
        tell(TSoundReport::Reason::Started);
    }
    void playBack() override
    {
        ++m_script->playBacks;
        if (m_script->playBackError != TSoundError::NoError) {
            m_mode = Mode::Idle;
            tell(TSoundReport::Reason::Failed, m_script->playBackError);
            return;
        }
        m_mode = Mode::Playing;
        tell(TSoundReport::Reason::Started);
    }
    void stop() override
    {
        halt();
        tell(TSoundReport::Reason::Stopped);
    }
    Mode mode() const override { return m_mode; }
    qint64 recordedMs() const override
    {
        return m_mode == Mode::Recording ? m_script->takeMs : m_recorded;
    }
    qint64 playedMs() const override { return m_script->playedMs; }
    double level() const override { return m_mode == Mode::Recording ? m_script->level : 0; }

    // Recording or playing back ends by itself: at the end, at the longest take, or after a
    // failure (error).
    void endByItself(TSoundReport::Reason reason, TSoundError error = TSoundError::NoError,
                     const QString &detail = {})
    {
        halt();
        tell(reason, error, detail);
    }

    // Makes every recorder from now on with a device that script describes.
    static void install(Script *script)
    {
        TSoundRecorder::setFactory([script] { return std::make_unique<ScriptedRecorder>(script); });
    }

private:
    void halt()
    {
        if (m_mode == Mode::Recording)
            m_recorded = m_script->takeMs;
        m_mode = Mode::Idle;
    }
    void tell(TSoundReport::Reason reason, TSoundError error = TSoundError::NoError,
              const QString &detail = {})
    {
        TSoundReport report;
        report.mode = m_mode == Mode::Recording ? TSoundReport::Mode::Recording
                      : m_mode == Mode::Playing ? TSoundReport::Mode::Playing
                                                : TSoundReport::Mode::Stopped;
        report.reason = reason;
        report.error = error;
        report.detail = detail;
        if (reported)
            reported(report);
    }

    Script *m_script;
    Mode m_mode = Mode::Idle;
    qint64 m_recorded = 0;
};
