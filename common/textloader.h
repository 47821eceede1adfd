#pragma once

#include "text/textdocument.h"

#include <QByteArray>

class TMemo;

// Empties the panel, then fills it with the lines of the data file. On a failure the panel
// keeps the lines read before it, and EInOutError is thrown.
void LoadMemoFromTextFile(TMemo *memo, const QByteArray &path);
