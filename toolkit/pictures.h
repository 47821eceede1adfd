#pragma once

#include <QPixmap>
#include <QString>

// The built-in pictures, decoded on first use and then shared: the background that twelve
// windows show is decoded once. Names are file names under the embedded assets folder.
namespace Pictures {

// The decoded picture, or a null pixmap when the name is empty or no picture of that name is
// built in.
QPixmap get(const QString &name);

} // namespace Pictures
