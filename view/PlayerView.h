#pragma once
// What the device listing, the transfer run and the file commands need of the window that
// shows the player: its file list, the raw names behind the list's rows, and an immediate
// repaint. The main window implements it; nothing below the window sees more of it.
#include <QByteArray>
#include <QList>

class TFileList;

class PlayerView {
public:
    virtual TFileList* fileList() = 0;
    // Entry i is the name of the player file behind row i, while the list shows the player.
    virtual QList<QByteArray>& deviceFileNames() = 0;
    // Paints the whole window now, for handlers that change what it shows mid-way.
    virtual void paintNow() = 0;

protected:
    ~PlayerView() = default;
};
