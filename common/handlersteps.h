#pragma once

#include <QByteArray>

#include <initializer_list>

class QWidget;
class TMemo;

// Steps that several windows' handlers share, written once.

// Makes shown visible and hides every other control of group, one after another in the
// group's order: a title picture among its siblings, or a pager button among the others.
void showOneOf(QWidget *shown, std::initializer_list<QWidget *> group);

// Turns to a pair of facing pages: empties both panels, loads the left page, and loads the
// right one only when the left succeeded. A failure leaves the right panel empty and unread.
void loadFacingPages(TMemo *left, const QByteArray &leftFile, TMemo *right,
                     const QByteArray &rightFile);
