#include "toolkit/tprintdialog.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

TPrintDialog::TPrintDialog(QObject *parent) : QObject(parent) {}

TPrintDialog::~TPrintDialog() = default;

void TPrintDialog::applyDesign(const TPrintDialogDesign &design)
{
    setObjectName(design.name);
}

QPrinter &TPrintDialog::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool TPrintDialog::Execute()
{
    QPrinter &target = printer();
    // A print queue names the job after the window.
    if (auto *window = qobject_cast<QWidget *>(parent()))
        target.setDocName(window->windowTitle());
    if (m_ask)
        return m_ask(target);
    QPrintDialog dialog(&target, qobject_cast<QWidget *>(parent()));
    return dialog.exec() == QDialog::Accepted;
}

void TPrintDialog::PrintPage(const std::function<void(QPainter &, const QRect &)> &draw)
{
    QPrinter &target = printer();
    const QString where =
        target.outputFileName().isEmpty() ? target.printerName() : target.outputFileName();
    QPainter painter;
    if (!painter.begin(&target))
        throw EPrinterError(QStringLiteral("Cannot print on %1").arg(where));
    // The painter's origin is the corner of the printable area, or of the paper when the
    // printer is set to the full page.
    const QRect printable = target.pageLayout().paintRectPixels(target.resolution());
    draw(painter, target.fullPage() ? printable : QRect(QPoint(0, 0), printable.size()));
    painter.end();
    if (target.printerState() == QPrinter::Error)
        throw EPrinterError(QStringLiteral("Printing on %1 failed").arg(where));
}
