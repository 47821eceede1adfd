#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

// What a learner can reach in a window, found from its controls, so that every window and
// every control a window gains is covered without naming it.

// Whether the button prints: it opens the print dialog, which waits for a person.
bool isPrintButton(const QAbstractButton *button);

// The picture buttons and player buttons of a window that show and can be pressed, in
// creation order, without the print buttons.
QList<QAbstractButton *> pressableButtons(QWidget *window);

// The answer fields and editable text panels of a window that show and take typing.
QList<QWidget *> typableFields(QWidget *window);

// Shows each window of the program in turn, presses every button it offers as it offers
// them, and hides it again; the title window stays. Returns how many buttons were pressed.
int pressEveryButton();
