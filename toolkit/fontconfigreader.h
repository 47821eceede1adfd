#pragma once

#include <thread>

// Reads the computer's font configuration (fontconfig's settings, caches and list of fonts) on a
// thread of its own. Qt reads the same the first time a window needs a font, which start-up
// reaches while it is still making windows; read ahead while Qt connects to the display, it is
// ready by then and Qt's font list takes a fraction of the time. Make one before the
// QApplication; it waits for the thread when it goes.
class TFontConfigReader
{
public:
    TFontConfigReader();
    ~TFontConfigReader();
    TFontConfigReader(const TFontConfigReader &) = delete;
    TFontConfigReader &operator=(const TFontConfigReader &) = delete;

private:
    std::thread m_thread;
};
