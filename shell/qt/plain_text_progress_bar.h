#pragma once

#include <QProgressBar>

namespace tarvos {

// A progress bar that shows its text exactly as set. The bar's text is the program's
// own (a file name among others), never a pattern: QProgressBar would put numbers in
// place of "%p", "%v" and "%m" in it, and Qt 6.4 has no way to escape a "%".
class PlainTextProgressBar : public QProgressBar
{
public:
    using QProgressBar::QProgressBar;

    QString text() const override { return format(); }
};

} // namespace tarvos
