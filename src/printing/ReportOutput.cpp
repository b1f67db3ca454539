#include "printing/ReportOutput.h"

#include "app/MessageCatalog.h"
#include "printing/PrintQueue.h"
#include "printing/ReportRender.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace {

// Sizes a preview so that a whole page can be read: most of the available
// height of the screen it opens on, as wide as the fitted page (Qt's preview
// opens with the page fitted) and never narrower than its toolbar, so that no
// button hides behind the toolbar's overflow; centred on that screen.
void sizeToScreen(QPrintPreviewDialog& dialog, const ReportDocument& doc, QWidget* owner)
{
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // Room left for the window's title bar and frame.
    const int height = std::min(available.height() * 9 / 10, available.height() - 40);
    const QToolBar* toolbar = dialog.findChild<QToolBar*>();
    const QSize bar = toolbar ? toolbar->sizeHint() : QSize();
    // The preview keeps a margin around the page, and a vertical scroll bar
    // may take part of its width.
    constexpr int kPageMargin = 30;
    const QSizeF paper = doc.paperTwips();
    const int pageWidth =
        qRound((height - bar.height() - 2 * kPageMargin) * paper.width() / paper.height()) + 2 * kPageMargin;
    const int width = std::min(std::max(pageWidth, bar.width() + 2 * kPageMargin), available.width());
    dialog.resize(width, height);
    dialog.move(available.x() + (available.width() - width) / 2,
                available.y() + std::max(0, (available.height() - height) / 2 - 20));
}

// Prints the pages on the printer the user chose. A CUPS queue that does not
// accept jobs gets nothing, and a job CUPS refuses is told: both in a box
// naming the queue, so that nobody waits at a printer for a print that
// never comes.
bool printOnQueue(const ReportDocument& doc, QPrinter& printer, const MessageCatalog& messages)
{
    const PrintQueue::Job job(printer);
    const auto tell = [&messages](const PrintQueue::Refusal& refusal) { messages.ShowFailure(refusal.what, refusal.why); };
    if (const auto refused = job.refusal()) {
        tell(*refused);
        return false;
    }
    if (!ReportRender::print(doc, printer)) return false;
    if (const auto refused = job.jobRefusal()) {
        tell(*refused);
        return false;
    }
    return true;
}

}  // namespace

QtReportOutput::QtReportOutput(QWidget* owner, const MessageCatalog* messages)
    : owner_(owner),
      // A catalogue lent by the caller is not owned: it outlives this output
      // and its previews (the session's does).
      messages_(messages ? std::shared_ptr<const MessageCatalog>(std::shared_ptr<void>(), messages)
                         : std::make_shared<const MessageCatalog>())
{
}

QtReportOutput::~QtReportOutput() = default;

bool QtPrintDialog::choose(QPrinter& printer, int pageCount, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

void QtReportOutput::preview(std::shared_ptr<const ReportDocument> pages, const QString& title)
{
    previews_.removeAll(nullptr);
    const ReportDocument& doc = *pages;
    QPrintPreviewDialog* dialog = ReportRender::showPreview(
        std::move(pages), owner_, title,
        [messages = messages_](const ReportDocument& built, QPrinter& printer) { printOnQueue(built, printer, *messages); });
    sizeToScreen(*dialog, doc, owner_);
    previews_.append(dialog);
}

void QtReportOutput::closePreviews()
{
    // Each window deletes itself when closed.
    for (const QPointer<QPrintPreviewDialog>& p : std::as_const(previews_))
        if (p) p->close();
    previews_.clear();
}

bool QtReportOutput::print(std::shared_ptr<const ReportDocument> pages)
{
    QPrinter printer(QPrinter::HighResolution);
    ReportRender::setUpPrinter(printer, *pages);
    PrintDialog& dialog = dialog_ ? *dialog_ : qtDialog_;
    if (!dialog.choose(printer, int(pages->pages.size()), owner_)) return false;
    return printOnQueue(*pages, printer, *messages_);
}
