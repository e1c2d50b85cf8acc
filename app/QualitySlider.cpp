/*
 * Presents the scroll bar to assistive technology in quality units. The constructor installs a
 * factory with QAccessible, and for an object of the matching class name that factory returns an
 * adapter which divides positions by ten when read and multiplies by ten when set.
 */
#include "app/QualitySlider.h"

#include <QAccessibleWidget>

#include <cmath>

namespace {
class QualitySliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit QualitySliderAccessible(QScrollBar* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    QScrollBar* slider() const { return static_cast<QScrollBar*>(widget()); }

    // The base class does not offer the value interface, so without this override the methods
    // below would not be reached.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // A position is a tenth of a quality step.
    QVariant currentValue() const override { return slider()->value() / 10.0; }
    void setCurrentValue(const QVariant& value) override
    {
        // Rounds to the nearest position: 2.56 becomes 26, where plain truncation would give 25.
        // QScrollBar then clamps to its range.
        slider()->setValue(int(std::lround(value.toDouble() * 10.0)));
    }
    QVariant maximumValue() const override { return slider()->maximum() / 10.0; }
    QVariant minimumValue() const override { return slider()->minimum() / 10.0; }
    QVariant minimumStepSize() const override { return slider()->singleStep() / 10.0; }
};

QAccessibleInterface* qualitySliderFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TQualitySlider") && object && object->isWidgetType())
        return new QualitySliderAccessible(static_cast<QScrollBar*>(object));  // owned by Qt's cache
    return nullptr;
}
}  // namespace

TQualitySlider::TQualitySlider(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    // A static initialiser runs once, so further sliders do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(qualitySliderFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
