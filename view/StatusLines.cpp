/*
 * Holds two texts and signals once both are stored, staying silent when neither differs.
 */
#include "view/StatusLines.h"

StatusLines::StatusLines(QObject* parent) : QObject(parent) {}

void StatusLines::set(const QString& first, const QString& second)
{
    if (first == m_first && second == m_second)
        return;
    m_first = first;
    m_second = second;
    emit changed();
}
