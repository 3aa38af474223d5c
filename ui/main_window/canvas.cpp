#include "ui/main_window/canvas.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "picture/colours.h"
#include "ui/accessibility/control_explanations.h"
#include "ui/common/picture_in_qt.h"
#include "ui/common/text.h"
#include "ui/main_window/drawn_items.h"

namespace waitline {

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setScale(double scale)
{
    scale_ = scale;
    update();
}

QRect Canvas::toCanvas(const QRect& area) const
{
    if (scale_ == 1.0) {
        return area;
    }
    // Whole pixels around the scaled area, one more each side for the
    // smoothing of the edges.
    const QRectF scaled(area.x() * scale_, area.y() * scale_, area.width() * scale_, area.height() * scale_);
    return scaled.toAlignedRect().adjusted(-1, -1, 1, 1);
}

LabelItem* Canvas::labelAt(const QPoint& at) const
{
    const QPoint inLayout = scale_ == 1.0 ? at : QPoint(qRound(at.x() / scale_), qRound(at.y() / scale_));
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        auto* label = qobject_cast<LabelItem*>(*item);
        if (label != nullptr && label->isVisible() && label->pixelRect().contains(inLayout)) {
            return label;
        }
    }
    return nullptr;
}

bool Canvas::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const LabelItem* label = labelAt(help->pos());
    const Explanation* explanation = label != nullptr ? FindExplanation(label->objectName()) : nullptr;
    if (explanation == nullptr || explanation->help.empty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tooltip stays while the pointer stays on the label.
    QToolTip::showText(help->globalPos(), ToolTipText(HelpText(*explanation)), this, toCanvas(label->pixelRect()));
    return true;
}

void Canvas::paintEvent(QPaintEvent* event)
{
    // A tick's region is a handful of small rectangles spread over the
    // window. Each is painted on its own with a plain rectangular clip, and
    // only the items that reach into it are drawn, so a partial update costs
    // what it covers.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRegion region = event->region() & rect();
    if (scale_ != 1.0) {
        paintScaled(painter, region);
        return;
    }
    for (const QRect& area : region) {
        painter.setClipRect(area);
        painter.fillRect(area, ToQt(kLightGrey));
        for (const DrawnItem* item : items_) {
            if (item->isVisible() && item->paintedBounds().intersects(area)) {
                item->paint(painter);
            }
        }
    }
}

void Canvas::paintScaled(QPainter& painter, const QRegion& region) const
{
    // Smoothed, since lines and text no longer fall on whole pixels; area by
    // area, as at full size, so that a tick still costs what it covers.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const QRect& area : region) {
        painter.resetTransform();
        painter.setClipRect(area);
        painter.fillRect(area, ToQt(kLightGrey));
        painter.scale(scale_, scale_);
        const QRect inLayout =
            QRectF(area.x() / scale_, area.y() / scale_, area.width() / scale_, area.height() / scale_).toAlignedRect();
        for (const DrawnItem* item : items_) {
            if (item->isVisible() && item->paintedBounds().intersects(inLayout)) {
                item->paint(painter);
            }
        }
    }
}

}  // namespace waitline
