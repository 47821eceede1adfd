#pragma once

#include <array>

// The files the program reads from its data folder, each named once here: the windows load
// them by these entries, and soravin-check reads the folder by this same table.

// A text file, named as the program names it (relative to the data folder, "\" between
// folders, any letter case), and where a learner meets it: the window and its panel that show
// it, and the button whose handler loads it, or none when the window's creation handler loads
// it at every start.
struct DataText
{
    const char *path;
    const char *window;
    const char *panel;
    const char *button = nullptr;
};

namespace DataFiles {

inline constexpr DataText theory{"texty\\teorie.txt", "FormUoE1", "Memo1"};
inline constexpr DataText task1Exercise{"texty\\cviceni dve.txt", "FormUoE1", "Memo1", "BitBtn1"};
inline constexpr DataText task2Exercise{"texty\\cviceni jedna.txt", "FormUoE2", "Memo1"};
inline constexpr DataText task2Results{"texty\\results2.txt", "FormResults1", "Memo1"};
inline constexpr DataText task3Results{"texty\\results3.txt", "FormResults2", "Memo1"};
inline constexpr DataText schoolSystem{"texty\\reading\\SchoolSystem.txt", "FormRead", "Memo1",
                                       "BitBtn1"};
inline constexpr DataText kindergarten{"texty\\reading\\Kinder.txt", "FormRead", "Memo1",
                                       "BitBtn2"};
inline constexpr DataText elementary{"texty\\reading\\Elementary.txt", "FormRead", "Memo1",
                                     "BitBtn3"};
inline constexpr DataText highSchool{"texty\\reading\\HighSchool.txt", "FormRead", "Memo1",
                                     "BitBtn4"};
inline constexpr DataText college{"texty\\reading\\Collage.txt", "FormRead", "Memo1", "BitBtn5"};
inline constexpr DataText transcript{"texty\\Listening\\ListeningText.txt", "FormListen", "Memo1",
                                     "BitBtn1"};
inline constexpr DataText glossary1{"texty\\Listening\\Glossary1.txt", "FormListen", "Memo2",
                                    "BitBtn4"};
inline constexpr DataText glossary2{"texty\\Listening\\Glossary2.txt", "FormListen", "Memo3",
                                    "BitBtn4"};
inline constexpr DataText glossary3{"texty\\Listening\\Glossary3.txt", "FormListen", "Memo2",
                                    "BitBtn7"};
inline constexpr DataText glossary4{"texty\\Listening\\Glossary4.txt", "FormListen", "Memo3",
                                    "BitBtn7"};
inline constexpr DataText vocabulary1{"texty\\Listening\\Vocabulary1.txt", "FormListen", "Memo3",
                                      "BitBtn5"};
inline constexpr DataText vocabulary2{"texty\\Listening\\Vocabulary2.txt", "FormListen", "Memo3",
                                      "BitBtn9"};
inline constexpr DataText questions{"texty\\Listening\\questions listening.txt", "FormExercise",
                                    "Memo1"};
inline constexpr DataText answers{"texty\\Listening\\ANSWERS.txt", "FormAnswers", "Memo1"};

// Every text, in the order of the sections.
inline constexpr std::array texts{theory,       task1Exercise, task2Exercise, task2Results,
                                  task3Results, schoolSystem,  kindergarten,  elementary,
                                  highSchool,   college,       transcript,    glossary1,
                                  glossary2,    glossary3,     glossary4,     vocabulary1,
                                  vocabulary2,  questions,     answers};

// The Listening window's recording, opened at every start.
inline constexpr const char *recording = "poslech\\audio.mp3";

} // namespace DataFiles
