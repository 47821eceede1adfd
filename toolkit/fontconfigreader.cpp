#include "toolkit/fontconfigreader.h"

#include <fontconfig/fontconfig.h>

TFontConfigReader::TFontConfigReader()
{
    m_thread = std::thread([] {
        // fontconfig is safe to use from several threads; whichever reads the settings first
        // makes them the current ones, and Qt then finds them read.
        if (!FcInit())
            return;
        FcPattern *pattern = FcPatternCreate();
        FcObjectSet *objects =
            FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_CHARSET, FC_LANG, nullptr);
        if (pattern && objects) {
            if (FcFontSet *fonts = FcFontList(nullptr, pattern, objects))
                FcFontSetDestroy(fonts);
        }
        if (objects)
            FcObjectSetDestroy(objects);
        if (pattern)
            FcPatternDestroy(pattern);
    });
}

TFontConfigReader::~TFontConfigReader()
{
    if (m_thread.joinable())
        m_thread.join();
}
