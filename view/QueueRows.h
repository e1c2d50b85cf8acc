#pragma once
// The rows of a transfer pass in the file list: one a queued entry, in queue order, its
// source path as caption and two columns that tell how it goes ("?" "Queued...", a figure
// and "Transcoding...", then "OK", "Failed" and its reason, and so on). The run tells it
// what happens to its entries; this draws it, writing only the texts that change, and
// draws every row again if something else emptied the list meanwhile.
#include <QObject>
#include <QString>

#include <vector>

class TFileList;

class QueueRows : public QObject {
    Q_OBJECT
public:
    // How an entry ended, as its row tells it.
    enum class Outcome { Written, Skipped, Stopped, Failed };
    Q_ENUM(Outcome)

    // Draws into 'list', which it does not own.
    explicit QueueRows(TFileList& list, QObject* parent = nullptr);

    // A pass begins: the list is emptied and its first column headed "Queue".
    void begin();
    // Entry 'index' joined the queue (indices come in order).
    void queued(int index, const QString& source);
    // Entry 'index' is under way; 'figure' says how far (empty before it has a figure).
    void progress(int index, const QString& figure);
    // Entry 'index' waits for another program to finish writing its source.
    void waiting(int index);
    // Entry 'index' has ended; 'size' is what it wrote (for one that reached the player),
    // 'reason' is shown for a skip or a failure.
    void ended(int index, Outcome outcome, const QString& size, const QString& reason);
    // Repaints the list once what changed is written.
    void flush();

private:
    struct Row {
        QString caption;
        QString texts[2];
    };
    void show(int index, const QString& first, const QString& second);
    void redrawIfEmptied();

    TFileList& list() { return m_list; }

    TFileList& m_list;
    std::vector<Row> m_rows;  // what each row shows
};
