/*
 * Builds a popup frame with one vertical layout holding a single row, in which a contents column
 * sits between two spacers, and lets callers swap the one content widget in that column. Both
 * constructors leave the window resizable, and the titled one fills the column at once.
 */
#include "Widgets/popup_window.h"

#include "Utils/windowmanager.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

PopupWindow::PopupWindow(const QString& title, QWidget* content, bool alwaysOnTop, QWidget* parent)
    : PopupWindow(alwaysOnTop, parent)
{
    setTitle(title);
    // A bottom space of 0 puts no spacer under the content.
    setCentralWidget(content, 0);
}

PopupWindow::PopupWindow(bool alwaysOnTop, QWidget* parent)
    : Widgets::Window(parent, alwaysOnTop, true)
{
    setObjectName("popupWindow");
    setupForm();
    setResizable(true);
}

void PopupWindow::setCentralWidget(QWidget* widget, int bottomSpace)
{
    while (QLayoutItem* item = m_ContentsLayout->takeAt(0))
        delete item;
    if (widget)
        m_ContentsLayout->addWidget(widget);
    // Zero or a negative value adds no spacer; for example, 12 leaves a fixed 12-pixel gap under
    // the content.
    if (bottomSpace > 0)
        m_ContentsLayout->addItem(new QSpacerItem(1, bottomSpace, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

void PopupWindow::setVisibleUncovered(bool visible)
{
    // The window is placed before it is shown, so it appears where placeUncovered chose rather
    // than at its earlier place.
    if (visible)
        Utils::WindowManager::placeUncovered(this);
    PopupWindow::setVisible(visible);
    // Shown where it was placed, whatever the window system made of its first size.
    if (visible)
        move(pos());
}

void PopupWindow::setupForm()
{
    if (objectName().isEmpty())
        setObjectName("PopupWindow");
    // A small starting size that the layouts and the content grow from.
    resize(106, 64);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* control = new QHBoxLayout();
    control->setObjectName("popupControlLayout");
    control->setSpacing(0);
    control->addItem(new QSpacerItem(0, 20, QSizePolicy::Maximum, QSizePolicy::Minimum));

    m_ContentsLayout = new QVBoxLayout();
    m_ContentsLayout->setObjectName("popupContentsLayout");
    m_ContentsLayout->setSpacing(0);
    m_ContentsLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // -1 leaves the top margin to the style.
    m_ContentsLayout->setContentsMargins(5, -1, 5, 5);
    control->addLayout(m_ContentsLayout);

    control->addItem(new QSpacerItem(0, 20, QSizePolicy::Maximum, QSizePolicy::Minimum));
    outer->addLayout(control, 1);
}
