#include "printing/PrintQueue.h"

#include "app/MessageCatalog.h"

#include <QLoggingCategory>
#include <QPrinter>

#include <cups/cups.h>

Q_LOGGING_CATEGORY(lcPrintQueue, "velt.print.queue")

namespace PrintQueue {

namespace {

// CUPS's words for a status: its own text and the status's name.
QString cupsWords(ipp_status_t status, const char* text)
{
    const QString name = QString::fromUtf8(ippErrorString(status));
    const QString said = text ? QString::fromUtf8(text).trimmed() : QString();
    return said.isEmpty() || said == name ? QStringLiteral("CUPS: %1").arg(name)
                                          : QStringLiteral("CUPS: %1 (%2)").arg(said, name);
}

QString shownName(const QString& queue)
{
    return MessageCatalog::ShortValue(queue);
}

Refusal notAccepting(const QString& queue, const QString& words)
{
    return {QStringLiteral("プリンター %1 は印刷を受け付けていません。何も印刷していません。").arg(shownName(queue)),
            Failure(QStringLiteral("プリンターが印刷を受け付けるようにするか、別のプリンターを選んでから、もう一度印刷してください。"),
                    words)};
}

}  // namespace

State ask(const QString& queue)
{
    State state;
    if (queue.isEmpty()) return state;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    // The request is freed by the call.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) {
        state.words = cupsWords(cupsLastError(), cupsLastErrorString());
        return state;
    }
    state.schedulerAnswered = true;
    const ipp_status_t status = ippGetStatusCode(response);
    if (status >= IPP_STATUS_ERROR_BAD_REQUEST) {
        state.words = cupsWords(status, cupsLastErrorString());
    } else if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
        state.acceptance = ippGetBoolean(accepting, 0) ? Acceptance::Accepting : Acceptance::NotAccepting;
        if (ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.words = QStringLiteral("CUPS: %1").arg(QString::fromUtf8(ippGetString(message, 0, nullptr)));
    }
    ippDelete(response);
    return state;
}

QString queueOf(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty()) return {};
    // CUPS names an instance of a queue "queue/instance"; jobs go to the queue.
    return printer.printerName().section(QLatin1Char('/'), 0, 0);
}

Job::Job(const QPrinter& printer) : queue_(queueOf(printer))
{
    if (queue_.isEmpty()) return;
    state_ = ask(queue_);
    if (!state_.schedulerAnswered)
        qCInfo(lcPrintQueue) << "no CUPS scheduler answered for" << queue_ << state_.words << "- printing unchecked";
}

std::optional<Refusal> Job::refusal() const
{
    if (state_.acceptance != Acceptance::NotAccepting) return std::nullopt;
    qCWarning(lcPrintQueue) << "the queue" << queue_ << "does not accept jobs:" << state_.words;
    return notAccepting(queue_, state_.words);
}

std::optional<Refusal> Job::jobRefusal() const
{
    // Qt's engine makes the job last of all (cupsPrintFile) and keeps no
    // answer, so the thread's last CUPS status is CUPS's answer to it. Read
    // only after a question that CUPS answered with success: a status left
    // from before is then a success too, never a refusal of this job.
    if (state_.acceptance != Acceptance::Accepting) return std::nullopt;
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST) return std::nullopt;
    const QString words = cupsWords(status, cupsLastErrorString());
    qCWarning(lcPrintQueue) << "CUPS refused the job on" << queue_ << words;
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return notAccepting(queue_, words);
    return Refusal{QStringLiteral("プリンター %1 は印刷を受け付けませんでした。何も印刷していません。").arg(shownName(queue_)),
                   Failure(QStringLiteral("プリンターの設定を確かめてから、もう一度印刷してください。"), words)};
}

}  // namespace PrintQueue
