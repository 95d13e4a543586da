#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/sideview.h"

class QDate;
class QLabel;
class QPainter;
class QPushButton;
class TProgramData;
class TSideViewBox;

/// "Elevation View": the shaft drawn to scale in its soil profile, the depth under the pointer
/// in the caption, the shaft's dimensions beside "Pile Geometry", and "Print" to a landscape
/// page headed by the project title, the date, the units and the shaft. Rebuilt from the
/// project on every activation; reads the project, never writes it. Deletes itself when
/// closed.
class TDlgSideView : public QWidget {
    Q_OBJECT
public:
    /// The shaft of the loaded results, nothing without; asked on every build.
    using TRunShaftSource = std::function<std::optional<TRunShaft>()>;

    explicit TDlgSideView(const TProgramData &project, TRunShaftSource runShaft = {}, QWidget *parent = nullptr);

    const TSideView &view() const { return m_view; }
    /// The name the Window menu lists; the caption shows the depth under the pointer.
    QString windowName() const { return "Elevation View"; }
    /// The heading of the printed page on date.
    QStringList pageHeading(const QDate &date) const;
    /// The drawing area whose size the view rule uses.
    QWidget *paintBox() const;

public slots:
    /// Rebuilds the pieces from the project, applies the view rule and repaints.
    void FormActivate();
    void PrintBtnClick();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    friend class TSideViewBox;
    void PaintBoxPaint(QPainter &painter);
    void PaintBoxResize();
    void PaintBoxMouseMove(int y);
    QRect drawingArea() const;

    const TProgramData &m_project;
    TRunShaftSource m_runShaft;
    TSideView m_view;
    QLabel *Label1 = nullptr;
    QLabel *ShaftLabel = nullptr;
    QPushButton *PrintBtn = nullptr;
    TSideViewBox *PaintBox1 = nullptr;
    bool m_watchingSubWindow = false;
};
