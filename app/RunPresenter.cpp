#include "app/RunPresenter.h"

#include "app/MessageBox.h"
#include "transfer/TransferRun.h"
#include "view/QueueRows.h"
#include "view/StatusLines.h"

RunPresenter::RunPresenter(TransferRun& run, TFileList& list, StatusLines& lines, Boxes& boxes,
                           std::function<void(const QString& root)> listPlayer, QObject* parent)
    : QObject(parent), m_rows(new QueueRows(list, this))
{
    connect(&run, &TransferRun::passStarted, m_rows, &QueueRows::begin);
    connect(&run, &TransferRun::entryQueued, m_rows, &QueueRows::queued);
    connect(&run, &TransferRun::entryProgress, m_rows, &QueueRows::progress);
    connect(&run, &TransferRun::entryEnded, m_rows, &QueueRows::ended);
    connect(&run, &TransferRun::entryWaiting, m_rows, &QueueRows::waiting);
    connect(&run, &TransferRun::progressShown, m_rows, &QueueRows::flush);
    // The window paints what changed from the event loop; the run waits for nothing.
    connect(&run, &TransferRun::statusLines, &lines, &StatusLines::set);
    connect(&run, &TransferRun::playerChanged, this, [listPlayer = std::move(listPlayer)](const QString& root) {
        listPlayer(root);
    });
    connect(&run, &TransferRun::notice, this, [&boxes](const QString& text) { boxes.show(text); });
}

void ShowTransferOutcome(Boxes& boxes, const TransferOutcome& outcome)
{
    for (const QString& notice : outcome.notices)
        boxes.show(notice);
    // The rows are gone now, so what did not reach the player is told once, in full.
    if (!outcome.failures.isEmpty())
        boxes.showList(outcome.failureHeading(), outcome.failureLines());
}
