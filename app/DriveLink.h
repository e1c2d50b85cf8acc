#pragma once
// A drive link ("C:" .. "K:"): navy, underlined, hand cursor. A click fires clicked()
// once, when the left button that was pressed on the link is released over it; the
// second press of a double-click fires nothing more.
#include <QLabel>

class TDriveLink : public QLabel {
    Q_OBJECT
public:
    TDriveLink(const QString& caption, QWidget* parent);
    char letter() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
