#pragma once
// Walks dropped folders on a worker thread, so a folder of any size never stops the window
// from painting: what is found arrives in pieces, in order, on the window's thread, and
// the files found first can start while the walk goes on.
#include "transfer/FolderIntake.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class FolderScan {
public:
    using Found = std::function<void(const FolderIntake& found)>;

    // 'found' gets each piece, 'done' is called once after the last; both from the event
    // loop of the thread that makes the scan.
    FolderScan(QStringList paths, QSet<QString> audioExtensions, Found found, std::function<void()> done);
    // Ends the walk if it still runs and waits for it; nothing more is delivered.
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    void start();
    // The walk ends at its next folder or entry; 'done' still comes.
    void cancel() { m_cancel = true; }
    bool started() const { return bool(m_worker); }

private:
    const QStringList m_paths;
    const QSet<QString> m_audio;
    Found m_found;
    std::function<void()> m_done;
    std::atomic<bool> m_cancel{false};
    std::unique_ptr<QObject> m_context;  // receives the pieces; gone with the scan
    std::unique_ptr<QThread> m_worker;
};
