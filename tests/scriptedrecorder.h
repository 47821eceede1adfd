#pragma once

// A recorder device that a test scripts: what the next record() and playBack() return, how
// long the take is, and when recording or playing back ends by itself.
#include "media/soundrecorder.h"

#include <memory>

class ScriptedRecorder final : public TSoundRecorder
{
public:
    // The test's view of the device it made, which lives on while its recorder does.
    struct Script
    {
        int recordError = 0;
        int playBackError = 0;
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

    int record() override
    {
        ++m_script->records;
        m_mode = Mode::Idle;
        if (m_script->recordError != 0)
            return m_script->recordError;
        m_recorded = 0;
        m_mode = Mode::Recording;
        return 0;
    }
    int playBack() override
    {
        ++m_script->playBacks;
        if (m_script->playBackError != 0)
            return m_script->playBackError;
        m_mode = Mode::Playing;
        return 0;
    }
    void stop() override
    {
        if (m_mode == Mode::Recording)
            m_recorded = m_script->takeMs;
        m_mode = Mode::Idle;
    }
    Mode mode() const override { return m_mode; }
    qint64 recordedMs() const override
    {
        return m_mode == Mode::Recording ? m_script->takeMs : m_recorded;
    }
    qint64 playedMs() const override { return m_script->playedMs; }
    double level() const override { return m_mode == Mode::Recording ? m_script->level : 0; }

    // Recording or playing back ends by itself, as after a failure (error) or at the end.
    void endByItself(int error)
    {
        stop();
        if (stopped)
            stopped(error);
    }

    // Makes every recorder from now on with a device that script describes.
    static void install(Script *script)
    {
        TSoundRecorder::setFactory([script] { return std::make_unique<ScriptedRecorder>(script); });
    }

private:
    Script *m_script;
    Mode m_mode = Mode::Idle;
    qint64 m_recorded = 0;
};
