#include "learner.h"

#include "testsupport.h"
#include "toolkit/controls.h"
#include "toolkit/tapplication.h"
#include "toolkit/tmediaplayer.h"

#include <QAbstractButton>

bool isPrintButton(const QAbstractButton *button)
{
    const auto *picture = qobject_cast<const TBitBtn *>(button);
    return button->objectName().compare(QLatin1String("PRINT"), Qt::CaseInsensitive) == 0 ||
           (picture &&
            picture->faceLabel().compare(QLatin1String("PRINT"), Qt::CaseInsensitive) == 0);
}

QList<QAbstractButton *> pressableButtons(QWidget *window)
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!qobject_cast<TBitBtn *>(button) && !qobject_cast<TPlayerButton *>(button))
            continue;
        if (button->isVisible() && button->isEnabled() && !isPrintButton(button))
            buttons << button;
    }
    return buttons;
}

QList<QWidget *> typableFields(QWidget *window)
{
    QList<QWidget *> fields;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        // A field's or a panel's text control takes what is typed into it.
        if (auto *field = qobject_cast<TEdit *>(widget))
            fields << field->editor();
        auto *panel = qobject_cast<TMemo *>(widget);
        if (panel && !panel->isReadOnly())
            fields << panel->editor();
    }
    return fields;
}

int pressEveryButton()
{
    int pressed = 0;
    for (TForm *form : Application->Forms()) {
        form->Show();
        settle();
        // A press may show or hide other buttons of the window; each is pressed once, if it
        // still shows when its turn comes.
        for (QAbstractButton *button : pressableButtons(form)) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            button->click();
            settle();
            ++pressed;
        }
        if (form != Application->MainForm())
            form->Close();
    }
    settle();
    return pressed;
}
