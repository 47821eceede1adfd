#pragma once

#include <array>

// The files the program reads from its data folder, each named once here: the windows load
// them by these entries, and soravin-check reads the folder by this same table. Where each
// one shows is the table of places (app/dataplaces.h), which points at the windows' members.

// A text file, named as the program names it: relative to the data folder, "\" between
// folders, any letter case.
struct DataText
{
    const char *path;
};

namespace DataFiles {

inline constexpr DataText theory{"texty\\teorie.txt"};
inline constexpr DataText task1Exercise{"texty\\cviceni dve.txt"};
inline constexpr DataText task2Exercise{"texty\\cviceni jedna.txt"};
inline constexpr DataText task2Results{"texty\\results2.txt"};
inline constexpr DataText task3Results{"texty\\results3.txt"};
inline constexpr DataText schoolSystem{"texty\\reading\\SchoolSystem.txt"};
inline constexpr DataText kindergarten{"texty\\reading\\Kinder.txt"};
inline constexpr DataText elementary{"texty\\reading\\Elementary.txt"};
inline constexpr DataText highSchool{"texty\\reading\\HighSchool.txt"};
inline constexpr DataText college{"texty\\reading\\Collage.txt"};
inline constexpr DataText transcript{"texty\\Listening\\ListeningText.txt"};
inline constexpr DataText glossary1{"texty\\Listening\\Glossary1.txt"};
inline constexpr DataText glossary2{"texty\\Listening\\Glossary2.txt"};
inline constexpr DataText glossary3{"texty\\Listening\\Glossary3.txt"};
inline constexpr DataText glossary4{"texty\\Listening\\Glossary4.txt"};
inline constexpr DataText vocabulary1{"texty\\Listening\\Vocabulary1.txt"};
inline constexpr DataText vocabulary2{"texty\\Listening\\Vocabulary2.txt"};
inline constexpr DataText questions{"texty\\Listening\\questions listening.txt"};
inline constexpr DataText answers{"texty\\Listening\\ANSWERS.txt"};

// Every text, in the order of the sections.
inline constexpr std::array texts{theory,       task1Exercise, task2Exercise, task2Results,
                                  task3Results, schoolSystem,  kindergarten,  elementary,
                                  highSchool,   college,       transcript,    glossary1,
                                  glossary2,    glossary3,     glossary4,     vocabulary1,
                                  vocabulary2,  questions,     answers};

// The Listening window's recording, opened at every start.
inline constexpr const char *recording = "poslech\\audio.mp3";
// The times of the recording's sentences (WebVTT), read when the recording is opened: without
// them the transcript shows as it is.
inline constexpr const char *timings = "poslech\\audio.vtt";

} // namespace DataFiles
