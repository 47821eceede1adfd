#include "common/handlersteps.h"

#include "common/textloader.h"
#include "toolkit/controls.h"

void showOneOf(QWidget *shown, std::initializer_list<QWidget *> group)
{
    for (QWidget *control : group)
        control->setVisible(control == shown);
}

void loadFacingPages(TMemo *left, const QByteArray &leftFile, TMemo *right,
                     const QByteArray &rightFile)
{
    left->lines().clear();
    right->lines().clear();
    LoadMemoFromTextFile(left, leftFile);
    LoadMemoFromTextFile(right, rightFile);
}
