#pragma once

#include "media/commanddeadline.h"
#include "media/outputend.h"
#include "media/pendingopen.h"
#include "media/soundclock.h"
#include "media/soundreport.h"

#include <QByteArray>

#include <functional>
#include <memory>

class SoundPlugin;

// One speaking window's recorder on the engine's thread: it records a take from the default
// input into memory and plays it back. A new take replaces the last one only once its first
// samples have come; a take never grows past the longest a take may be.
class TakeRecorder
{
public:
    using Report = std::function<void(qint64 command, const TSoundReport &)>;
    // The takes' format: a voice needs no more; five minutes take 26 MB.
    static constexpr TSoundFormat format{44100, 1};

    TakeRecorder(SoundPlugin &plugin, const SoundClock &clock, Report report);
    ~TakeRecorder();

    // A Record or a Play back that comes after its deadline is dropped, with NoAnswer; Stop is
    // carried out whenever it comes.
    void record(qint64 command, CommandDeadline deadline);
    void playBack(qint64 command, CommandDeadline deadline);
    void stop(qint64 command);
    // Another unit begins to sound: a take playing back stops, as at Stop.
    void quiet();

    // The engine's beat: takes what was recorded, hands more on, notices the end, the limit or
    // a lost device; whether it still needs the beat.
    bool tick();

private:
    using Mode = TSoundReport::Mode;
    using Reason = TSoundReport::Reason;

    void tell(qint64 command, Reason reason, TSoundError error = TSoundError::NoError);
    // Ends recording or playing back, keeping the take (the last one when the new one had not
    // begun).
    void end();
    void takeInput();
    void fill();
    // The take's next piece to hand on, faded where the take starts and ends.
    QByteArray nextPiece();

    SoundPlugin &m_plugin;
    const SoundClock &m_clock;
    Report m_report;
    Mode m_mode = Mode::Stopped;
    QByteArray m_take;
    // Recording: the last take, until the new one has begun.
    QByteArray m_previous;
    bool m_begun = false;
    std::unique_ptr<TSoundStream> m_input;
    // On the engine's clock: when the input last gave something; recording, when the input was
    // opened, which the take's length is held against; and the longest wait for the input's
    // next block so far.
    qint64 m_inputAtMs = 0;
    qint64 m_openedAtMs = 0;
    qint64 m_longestWaitMs = 0;
    double m_level = 0;
    // Playing back: the output and the bytes of the take handed on to it.
    std::unique_ptr<TSoundStream> m_output;
    qsizetype m_handedOn = 0;
    OutputEnd m_end;
    // Outputs stopped while playing back, playing their fade out.
    FadingOutputs m_closing;
    qint64 m_progressAtMs = 0;
    // The input that a Record opens, or the output that a Play back opens (m_playingBack).
    // Last, so that its answer finds the recorder whole until the recorder has gone.
    PendingOpen m_open;
    bool m_playingBack = false;
};
