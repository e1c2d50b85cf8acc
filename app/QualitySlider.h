#pragma once
// The encode quality control. It is a scroll bar over the encoder's positions (-10 .. 100),
// but assistive technology gets it as a slider whose value is the quality itself
// (-1.0 .. 10.0, in steps of 0.1), so a screen reader says 1.0 where the label shows 1.0.
#include <QScrollBar>

class TQualitySlider : public QScrollBar {
    Q_OBJECT
public:
    explicit TQualitySlider(QWidget* parent = nullptr);
};
