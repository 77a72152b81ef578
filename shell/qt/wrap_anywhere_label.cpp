/*
 * Sizes and paints the label with the same flags, its alignment plus wrapping anywhere, so the
 * height a layout asks for matches the lines that are drawn.
 */
#include "shell/qt/wrap_anywhere_label.h"

#include <QPainter>
#include <QStyle>

namespace tarvos {

int WrapAnywhereLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // The room's height is unbounded, so the bounding box grows to hold every wrapped line.
    const QRect room(0, 0, width - margins.left() - margins.right(), QWIDGETSIZE_MAX);
    return fontMetrics().boundingRect(room, textFlags(), text()).height() + margins.top() + margins.bottom();
}

void WrapAnywhereLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), textFlags(), palette(), isEnabled(), text(), foregroundRole());
}

int WrapAnywhereLabel::textFlags() const
{
    return static_cast<int>(alignment()) | Qt::TextWrapAnywhere;
}

} // namespace tarvos
