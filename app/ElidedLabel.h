#pragma once

#include <QLabel>
#include <QPainter>
#include <QStyle>

/// A one-line label that ends a text too long for its width with "…" instead of cutting it
/// off, and never asks for the width of its text: a long status line cannot widen the frame.
class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(QWidget *parent = nullptr) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};
