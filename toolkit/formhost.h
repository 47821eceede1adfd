#pragma once

#include <functional>

class TForm;

// What a window needs of the application that owns it: a place to run its handlers, where an
// error that escapes one is shown, and word of what the learner did to the window as a whole.
// The application decides what that means (closing the main window ends the program).
class TFormHost
{
public:
    virtual void runHandler(const std::function<void()> &handler) = 0;
    virtual void formClosed(TForm *form) = 0;
    virtual void formMinimizedChanged(TForm *form, bool minimized) = 0;

protected:
    ~TFormHost() = default;
};
