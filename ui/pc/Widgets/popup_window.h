#pragma once

#include "Widgets/window.h"

class QVBoxLayout;

// A managed window with a fixed frame around one content widget.
class PopupWindow : public Widgets::Window
{
    Q_OBJECT

public:
    PopupWindow(const QString& title, QWidget* content, bool alwaysOnTop, QWidget* parent = nullptr);
    explicit PopupWindow(bool alwaysOnTop, QWidget* parent = nullptr);

    // Replaces the contents; earlier content widgets stay alive as children of the window.
    virtual void setCentralWidget(QWidget* widget, int bottomSpace);

protected:
    QVBoxLayout* contentsLayout() const { return m_ContentsLayout; }
    // For a window that asks the user to act: shown the first time where no window kept on
    // top and no other question hides its text or buttons (WindowManager::placeUncovered).
    void setVisibleUncovered(bool visible);

private:
    void setupForm();

    QVBoxLayout* m_ContentsLayout = nullptr;
};
