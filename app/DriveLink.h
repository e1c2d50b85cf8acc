#pragma once
// A drive link ("C:" .. "K:"): navy, underlined, hand cursor. A click fires clicked()
// once, when the left button that was pressed on the link is released over it; the
// second press of a double-click fires nothing more. Tab reaches it, it shows the focus
// inverted, and Space or Enter work as a click. Screen readers see a link named after its
// drive that tells whether the drive is there.
#include <QLabel>

class DriveTable;

class TDriveLink : public QLabel {
    Q_OBJECT
public:
    // 'drives' tells what volume the letter stands for.
    TDriveLink(const QString& caption, DriveTable& drives, QWidget* parent);
    char letter() const;

    // "Drive E:", and what is there: the volume, or that there is none.
    QString accessibleLinkName() const;
    QString accessibleLinkDescription() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DriveTable& m_drives;
    bool m_pressed = false;
};
