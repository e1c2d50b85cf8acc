#include "transfer/FolderScan.h"
#include "core/QueuedCall.h"

FolderScan::FolderScan(QStringList paths, QSet<QString> audioExtensions, Found found, std::function<void()> done)
    : m_paths(std::move(paths)), m_audio(std::move(audioExtensions)), m_found(std::move(found)),
      m_done(std::move(done)), m_context(std::make_unique<QObject>())
{
}

FolderScan::~FolderScan()
{
    // Pieces still queued die with the context; the walk ends before what it uses goes.
    m_context.reset();
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
    }
}

void FolderScan::start()
{
    QObject* context = m_context.get();
    m_worker.reset(QThread::create([this, context] {
        FolderWalkHooks hooks;
        hooks.cancel = &m_cancel;
        hooks.handOn = [this, context](FolderIntake& out, bool folderEnded) {
            // Skipped files wait for their folder's end, so each folder is told of once.
            if (out.files.isEmpty() && out.leftOut.isEmpty() && out.emptyFolders.isEmpty() && out.playlists.isEmpty()
                && (!folderEnded || out.skipped.isEmpty()))
                return;
            FolderIntake piece;
            std::swap(piece.files, out.files);
            if (folderEnded)
                std::swap(piece.skipped, out.skipped);
            std::swap(piece.leftOut, out.leftOut);
            std::swap(piece.emptyFolders, out.emptyFolders);
            std::swap(piece.playlists, out.playlists);
            // A walk cancelled meanwhile delivers nothing more, also what it had found.
            QueueCall(context, [this, piece] {
                if (!m_cancel)
                    m_found(piece);
            });
        };
        ExpandDroppedFolders(m_paths, m_audio, hooks);
    }));
    QObject::connect(m_worker.get(), &QThread::finished, context, [this] {
        m_worker->wait();
        if (m_done)
            m_done();  // may destroy the scan: nothing follows
    }, Qt::QueuedConnection);
    m_worker->start();
}
