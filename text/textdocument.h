#pragma once

#include "text/datapath.h"
#include "text/inouterror.h"
#include "system/regularfile.h"
#include "text/tstrings.h"

#include <QByteArray>

// The character that ends a text (Ctrl-Z): where it stands, the text ends.
inline constexpr char endOfText = 26;

// The lines a data file yields.
using TextDocument = TStrings;

// Splits a data file's bytes into lines by the program's reading rules:
// - a line ends at LF or CR LF; a CR not followed by LF is dropped and the line goes on;
// - bytes after the last line break form one more line, but a break at the very end of the
//   file starts no further empty line; empty lines elsewhere stay;
// - a byte 26 (Ctrl-Z) ends the text: the line it stands in ends there, nothing after it counts;
// - every other byte, tab, byte-order mark and blanks included, stays as it is.
// With complete false the bytes were cut short by a read error: a last line without its
// line break is incomplete and left out.
TextDocument splitDocumentLines(QByteArray bytes, bool complete = true);

// Reads a data file named with "\" between folders, relative to the current directory.
// Throws EInOutError when it cannot be opened, read or closed.
TextDocument readTextDocument(const QByteArray &path);

// Opens, reads and closes a data file as readTextDocument does, appending its lines to into.
// On a failure the lines read before it stay appended and EInOutError is thrown.
void appendTextDocument(const QByteArray &path, TStrings &into);

// Opens the data file that resolveDataPath found, as every data file of the folder is opened
// (the texts, the recording, its timings): without blocking, and only a regular file. Returns
// 0, or the loader's error code: the path's own (FileNotFound, InvalidFilename),
// FileAccessDenied for a folder, pipe or device in its place, or the code of the failed open.
int openDataFile(const ResolvedDataPath &resolved, RegularFile &file);

// The loader's error code for what RegularFile::open gave: FileAccessDenied for a folder, pipe
// or device in place of the file, else the code of its errno value (0 for none).
int openErrorCode(int openResult);
