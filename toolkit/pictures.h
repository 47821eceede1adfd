#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The built-in pictures, decoded on first use and then shared: the background that twelve
// windows show is decoded once. Names are file names under the embedded assets folder.
//
// Each picture is also built in at twice its width and height (NAME@2x.EXT), drawn at that
// size for screens of twice the density. A control asks for the picture that suits its
// screen's device pixel ratio; the larger picture says it is for a ratio of 2, so it keeps the
// logical size of the smaller one. On a screen of ratio 1 the larger pictures are never
// decoded.
namespace Pictures {

// The decoded picture for a screen of the given device pixel ratio: above 1, the picture
// drawn at twice the size where one is built in. A null pixmap when the name is empty or no
// picture of that name is built in.
QPixmap get(const QString &name, qreal devicePixelRatio = 1);

// The files decoded so far, each once, in the order they were decoded.
QStringList decoded();

} // namespace Pictures
