#pragma once

#include "listening/unanswers.h"
#include "listening/unexercise.h"
#include "listening/unlisten.h"
#include "reading/unread.h"
#include "text/datafiles.h"
#include "toolkit/controls.h"
#include "toolkit/tform.h"
#include "toolkit/tmediaplayer.h"
#include "uoe/unresults1.h"
#include "uoe/unresults2.h"
#include "uoe/unuoe1.h"
#include "uoe/unuoe2.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>
#include <vector>

// Where a learner meets each data file: one entry for every load of a text (the window, the
// panel that shows it, and the button whose handler loads it, or none when the window's
// creation handler loads it at every start), and the player of the recording. The entries
// point at the windows' own members through their global references, so an entry that names
// a member a window lacks, or a control of another kind, does not compile; tst_datafiles
// presses every button and compares what each panel received with this table. The program's
// teacher's check and the tests find every place here, by type.
struct DataPlace
{
    const DataText *text = nullptr;
    TForm *(*window)() = nullptr;
    TMemo *(*panel)() = nullptr;
    // None when the creation handler loads the text.
    TBitBtn *(*button)() = nullptr;
};

struct RecordingPlace
{
    const char *path = nullptr;
    TForm *(*window)() = nullptr;
    TMediaPlayer *(*player)() = nullptr;
};

// text shows in Panel of the window Form, loaded by the handler of Button, or by the
// creation handler when Button is left out.
template <auto &Form, auto Panel, auto Button = nullptr>
constexpr DataPlace shownIn(const DataText &text)
{
    static_assert(std::is_same_v<decltype(Form->*Panel), TMemo *&>,
                  "a text shows in a text panel of its window");
    DataPlace place{&text, []() -> TForm * { return Form; }, [] { return Form->*Panel; }};
    if constexpr (!std::is_null_pointer_v<decltype(Button)>) {
        static_assert(std::is_same_v<decltype(Form->*Button), TBitBtn *&>,
                      "a text is loaded by a picture button of its window");
        place.button = [] { return Form->*Button; };
    }
    return place;
}

template <auto &Form, auto Player> constexpr RecordingPlace heardIn(const char *path)
{
    static_assert(std::is_same_v<decltype(Form->*Player), TMediaPlayer *&>,
                  "the recording plays in a player of its window");
    return {path, []() -> TForm * { return Form; }, [] { return Form->*Player; }};
}

namespace DataPlaces {

using namespace DataFiles;

// Every load, in the order of the sections; a text's first place is where the teacher's
// check says the learner meets it.
inline constexpr std::array texts{
    shownIn<FormUoE1, &TFormUoE1::Memo1>(theory),
    shownIn<FormUoE1, &TFormUoE1::Memo1, &TFormUoE1::BitBtn3>(theory),
    shownIn<FormUoE1, &TFormUoE1::Memo1, &TFormUoE1::BitBtn1>(task1Exercise),
    shownIn<FormUoE2, &TFormUoE2::Memo1>(task2Exercise),
    shownIn<FormResults1, &TFormResults1::Memo1>(task2Results),
    shownIn<FormResults2, &TFormResults2::Memo1>(task3Results),
    shownIn<FormRead, &TFormRead::Memo1, &TFormRead::BitBtn1>(schoolSystem),
    shownIn<FormRead, &TFormRead::Memo1, &TFormRead::BitBtn2>(kindergarten),
    shownIn<FormRead, &TFormRead::Memo1, &TFormRead::BitBtn3>(elementary),
    shownIn<FormRead, &TFormRead::Memo1, &TFormRead::BitBtn4>(highSchool),
    shownIn<FormRead, &TFormRead::Memo1, &TFormRead::BitBtn5>(college),
    shownIn<FormListen, &TFormListen::Memo1, &TFormListen::BitBtn1>(transcript),
    // "Glossary", then its "<<" and ">>"
    shownIn<FormListen, &TFormListen::Memo2, &TFormListen::BitBtn4>(glossary1),
    shownIn<FormListen, &TFormListen::Memo3, &TFormListen::BitBtn4>(glossary2),
    shownIn<FormListen, &TFormListen::Memo2, &TFormListen::BitBtn6>(glossary1),
    shownIn<FormListen, &TFormListen::Memo3, &TFormListen::BitBtn6>(glossary2),
    shownIn<FormListen, &TFormListen::Memo2, &TFormListen::BitBtn7>(glossary3),
    shownIn<FormListen, &TFormListen::Memo3, &TFormListen::BitBtn7>(glossary4),
    // "Vocabulary", then its "<<" and ">>"
    shownIn<FormListen, &TFormListen::Memo2, &TFormListen::BitBtn5>(glossary1),
    shownIn<FormListen, &TFormListen::Memo3, &TFormListen::BitBtn5>(vocabulary1),
    shownIn<FormListen, &TFormListen::Memo2, &TFormListen::BitBtn8>(glossary1),
    shownIn<FormListen, &TFormListen::Memo3, &TFormListen::BitBtn8>(vocabulary1),
    shownIn<FormListen, &TFormListen::Memo2, &TFormListen::BitBtn9>(glossary3),
    shownIn<FormListen, &TFormListen::Memo3, &TFormListen::BitBtn9>(vocabulary2),
    shownIn<FormExercise, &TFormExercise::Memo1>(questions),
    shownIn<FormAnswers, &TFormAnswers::Memo1>(answers),
};

// The Listening window's player opens the recording at every start.
inline constexpr RecordingPlace recording =
    heardIn<FormListen, &TFormListen::MediaPlayer1>(DataFiles::recording);

} // namespace DataPlaces

// Whether a place shows text: a text is its path.
constexpr bool shows(const DataPlace &place, const DataText &text)
{
    return std::string_view(place.text->path) == text.path;
}

// The places of one text, in the table's order: the one lookup of where a text shows.
inline std::vector<DataPlace> placesOf(const DataText &text)
{
    std::vector<DataPlace> places;
    for (const DataPlace &place : DataPlaces::texts) {
        if (shows(place, text))
            places.push_back(place);
    }
    return places;
}

// Every text of the program shows somewhere, so every text has a first place.
static_assert([] {
    for (const DataText &text : DataFiles::texts) {
        if (std::none_of(DataPlaces::texts.begin(), DataPlaces::texts.end(),
                         [&text](const DataPlace &place) { return shows(place, text); }))
            return false;
    }
    return true;
}());
