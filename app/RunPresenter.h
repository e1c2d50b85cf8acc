#pragma once
// Tells the user what the transfer run reports: the rows of a pass in the file list, the
// status lines while it runs, the player listed again after it, and notices in boxes. The
// window owns one presenter over its run; the run itself draws and shows nothing.
#include <QObject>
#include <QString>

#include <functional>

class Boxes;
class QueueRows;
class StatusLines;
class TFileList;
class TransferRun;
struct TransferOutcome;

class RunPresenter : public QObject {
    Q_OBJECT
public:
    // 'listPlayer' lists the player at a root again (and puts back the idle status lines);
    // the run's notices open in 'boxes'.
    RunPresenter(TransferRun& run, TFileList& list, StatusLines& lines, Boxes& boxes,
                 std::function<void(const QString& root)> listPlayer, QObject* parent = nullptr);

private:
    QueueRows* m_rows;  // a child
};

// Shows what a pass did, without waiting for anyone: each notice in a box, and the files
// that did not arrive in one list box.
void ShowTransferOutcome(Boxes& boxes, const TransferOutcome& outcome);
