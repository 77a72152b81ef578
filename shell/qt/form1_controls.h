#pragma once

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QString;
class QWidget;

namespace tarvos {

class FileList;
class FileListView;

// The main window's controls with their design-time positions, captions and fonts.
// Each control's object name is its name, so tests and style sheets find it.
struct Form1Controls
{
    FileList* items = nullptr;
    FileListView* ListView1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton8 = nullptr;

    void build(QWidget* form);
    // The bar's text, shown and given to assistive technology alike.
    void setBarText(const QString& text) const;
    std::array<QPushButton*, 8> pushButtons() const;
};

// Twips are 1/1440 inch: 15 to a pixel at 96 dots per inch.
constexpr int Twips(int twips)
{
    return (twips + 7) / 15;
}

} // namespace tarvos
