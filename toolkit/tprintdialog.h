#pragma once

#include "toolkit/designs.h"
#include "toolkit/exceptions.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// Raised when a page cannot be printed: the printer or the output file refused it.
class EPrinterError : public Exception
{
public:
    using Exception::Exception;
};

// The standard print dialog of a window. It is not on the screen until it is opened, and the
// printer it sets up is made the first time it is opened, never at start-up; the printer
// keeps the learner's choices for the next time.
class TPrintDialog : public QObject
{
    Q_OBJECT
public:
    explicit TPrintDialog(QObject *parent = nullptr);
    ~TPrintDialog() override;

    void applyDesign(const TPrintDialogDesign &design);

    // Opens the dialog over the window; true when the learner chose to print, false when the
    // dialog was cancelled.
    bool Execute();

    // Prints one page: draw is given a painter on the printer and the page's printable area
    // in the painter's coordinates. Throws EPrinterError when printing cannot start or fails.
    void PrintPage(const std::function<void(QPainter &, const QRect &)> &draw);

    // What opening the dialog does: given the printer, lets the learner set it up, and says
    // whether to print. Tests set one in place of the modal dialog; the program never does.
    using Ask = std::function<bool(QPrinter &printer)>;
    void setAsk(Ask ask) { m_ask = std::move(ask); }

private:
    QPrinter &printer();

    std::unique_ptr<QPrinter> m_printer;
    Ask m_ask;
};
