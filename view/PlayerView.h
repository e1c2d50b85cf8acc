#pragma once
// Narrow interface onto the main window for the listing, transfer and file-command code,
// so they depend on a file list, its backing names, the player session, the status lines
// and a repaint, not on the whole form.
#include <QByteArray>
#include <QList>

#include "player/PlayerSession.h"
#include "view/StatusLines.h"

class TFileList;

class PlayerView {
public:
    virtual TFileList* fileList() = 0;
    // Parallel to the list rows (index i <-> row i), but only valid while the list holds a
    // device listing; transfer progress rows temporarily break the pairing.
    virtual QList<QByteArray>& deviceFileNames() = 0;
    // Paints the whole window now, for handlers that change what it shows mid-way.
    virtual void paintNow() = 0;
    // The attached player, and the two lines of the status panel.
    virtual PlayerSession& session() = 0;
    virtual StatusLines& statusLines() = 0;

protected:
    ~PlayerView() = default;
};
