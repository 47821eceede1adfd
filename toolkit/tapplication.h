#pragma once

#include "toolkit/formhost.h"
#include "toolkit/tform.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// The application object: owns every window from its creation to the end of the program,
// runs the event loop, and is the one place where an error that escapes a handler is shown.
// The windows reach it only as their host: it runs their handlers, ends the program when the
// main window is closed, and takes every showing window along when the main one is minimized.
class TApplication final : public TFormHost
{
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Prepares the application: its title, fonts and accessibility.
    void Initialize();

    // Makes one window: stores it in reference, builds it hidden, then runs its creation
    // handler. An error in the handler is shown and creation goes on. The first window made
    // becomes the main window.
    template <class F> void CreateForm(F *&reference)
    {
        F *made = new F;
        reference = made;
        TForm *form = made;
        adopt(form, [&reference] { reference = nullptr; });
        form->build(this);
        runHandler([form] { form->FormCreate(); });
        if (m_formCreated)
            m_formCreated(form);
    }

    // Shows the main window, dispatches events until Terminate, then destroys every window.
    void Run();
    void ShowMainForm();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    TForm *MainForm() const { return m_forms.empty() ? nullptr : m_forms.front().get(); }
    std::vector<TForm *> Forms() const;
    const QString &Title() const { return m_title; }

    // Runs a creation or click handler; an error that escapes it is shown, and the program
    // goes on.
    void runHandler(const std::function<void()> &handler) override;
    // The central error display: one message box with the error's message, and its detail
    // under "Show Details..." when it has one.
    void ShowException(const std::exception &error);

    // Lets a test read the messages in place of a person pressing "OK". The program itself
    // never sets one.
    using MessageSink = std::function<void(const QString &caption, const QString &text)>;
    void setMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }
    // Lets a benchmark follow start-up window by window: called after each CreateForm.
    void setFormCreatedHook(std::function<void(TForm *)> hook) { m_formCreated = std::move(hook); }

private:
    void formClosed(TForm *form) override;
    void formMinimizedChanged(TForm *form, bool minimized) override;
    void adopt(TForm *form, std::function<void()> clearReference);
    void destroyForms();

    struct Owned
    {
        std::unique_ptr<TForm> form;
        std::function<void()> clearReference;
        TForm *get() const { return form.get(); }
    };
    std::vector<Owned> m_forms;
    QString m_title;
    bool m_terminated = false;
    // The windows that went down with the main window and come back with it.
    std::vector<QPointer<TForm>> m_minimizedWithMain;
    MessageSink m_messageSink;
    std::function<void(TForm *)> m_formCreated;
};

extern TApplication *Application;

// The title is the program file's name without folder and extension, with its first
// character as it is and every following letter in lower case.
QString applicationTitleFor(const QString &programFile);

// The text the error display shows for a message: a full stop is added when the message
// ends in a character that sorts after ".", so "File not found" becomes "File not found."
QString errorDisplayText(const QString &message);
