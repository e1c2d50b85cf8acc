#pragma once
// A drive link ("C:" .. "K:"): navy, underlined, hand cursor; a click fires clicked().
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
};
