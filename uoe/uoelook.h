#pragma once

#include "common/look.h"

// The look that the Use of English windows share.
namespace UoELook {

// A gap number or a line of the answer key: yellow bold letters on opaque orange, the
// orange of the bottom of the background, so that a cover picture hides it without a trace.
inline TLabelDesign numberLabel(TLabelDesign label)
{
    TFontDesign font = Look::arialBold(21);
    font.color = Look::yellow;
    label.font = font;
    label.color = Look::orange;
    return label;
}

// A picture of flat orange laid over labels to hide them.
inline TImageDesign cover(TImageDesign image)
{
    image.picture = QStringLiteral("cover.jpg");
    return image;
}

// The face of every "RESULTS" button.
inline const QString resultsFace = QStringLiteral("face-results.bmp");
inline const QString resultsLabel = QStringLiteral("RESULTS");

} // namespace UoELook
