#pragma once

// A recorder laid out as in a speaking window, whose errors a test collects in place of the
// error display.
#include "toolkit/exceptions.h"
#include "toolkit/trecorder.h"

#include <QStringList>

#include <functional>
#include <memory>

inline std::unique_ptr<TRecorder> makeTestRecorder(QStringList &messages, QWidget *parent = nullptr)
{
    auto recorder = std::make_unique<TRecorder>(parent);
    recorder->applyDesign(
        {.control = nullptr, .name = QStringLiteral("Recorder1"), .rect = {0, 0, 560, 30}});
    recorder->setHandlerRunner([&messages](const std::function<void()> &handler) {
        try {
            handler();
        } catch (const ERecorderError &error) {
            messages << error.message();
        }
    });
    return recorder;
}
