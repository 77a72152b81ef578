#pragma once

#include <QLabel>

namespace tarvos {

// A label whose text wraps onto as many lines as its height holds, broken anywhere:
// a long path has no blanks to break at, and the end of it (the new name) is what the
// user must see. Nothing is elided; the text is drawn as plain text.
class WrapAnywhereLabel : public QLabel
{
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textFlags() const;
};

} // namespace tarvos
