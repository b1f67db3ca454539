#pragma once
// A print on a CUPS queue, checked with CUPS itself. Qt's print engine hands
// the pages to CUPS and drops CUPS's answer, so a queue that does not accept
// jobs would swallow a print without a word. The queue is asked before the
// pages go out, and CUPS's answer to the job is read after they went.
//
// A printer that writes a file (the print dialog's PDF output) is no queue
// and is never asked. Where no CUPS scheduler answers, nothing is checked
// and the print goes on as the print system takes it.

#include "platform/Failure.h"

#include <QString>
#include <optional>

class QPrinter;

namespace PrintQueue {

enum class Acceptance {
    Accepting,
    NotAccepting,
    Unknown,  // no scheduler answered, or it knows no such queue
};

struct State {
    Acceptance acceptance = Acceptance::Unknown;
    // The scheduler answered (also when it knows no such queue).
    bool schedulerAnswered = false;
    // CUPS's words: the queue's state message, or why the question failed.
    QString words;
};

// Asks the CUPS scheduler whether `queue` accepts jobs.
State ask(const QString& queue);

// The CUPS queue `printer` sends its pages to, without an instance name; ""
// when it writes a file or names no printer.
QString queueOf(const QPrinter& printer);

// Why a print did not go out: the box's first sentence, naming the queue,
// and the failure that follows it (what to do; CUPS's words for the details).
struct Refusal {
    QString what;
    Failure why;
};

// One print on a printer: construct it after the printer is chosen and
// before the pages are painted (it asks the queue), paint, then read
// jobRefusal().
class Job {
public:
    explicit Job(const QPrinter& printer);

    // The queue does not accept jobs: nothing may be sent.
    std::optional<Refusal> refusal() const;
    // After the pages were handed to the printer: CUPS refused the job (its
    // answer to the request that makes the job). Nothing when CUPS took it,
    // when the printer is no queue, or when no scheduler answered beforehand.
    std::optional<Refusal> jobRefusal() const;

private:
    QString queue_;
    State state_;
};

}  // namespace PrintQueue
