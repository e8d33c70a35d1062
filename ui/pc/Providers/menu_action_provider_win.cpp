/*
 * Builds this platform's application menu as one parentless pop-up of the shared actions: the
 * parked-call entries, a Sort Contacts sub-menu, the settings entries, Always on Top, About and
 * Help, then Sign Out and Exit, with separators between the groups. The menu deletes itself when
 * it hides, so each showing builds a new one.
 */
#include "Providers/menu_action_provider_win.h"

#include <QAction>
#include <QMenu>

namespace Providers {

using namespace Constants::MenuAction;

MenuActionProviderWin::MenuActionProviderWin(QObject* parent)
    : MenuActionProvider(parent)
{
}

QMenu* MenuActionProviderWin::createMenus(QWidget*)
{
    // The parent widget is ignored: the menu has no parent and is deleted after aboutToHide.
    auto* menu = new QMenu();
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);

    QMenu* parked = bothParkedCallActionsVisible() ? new QMenu(tr("Retrieve Parked Call"), menu) : nullptr;
    fillParkedCallMenu(menu, parked);

    auto* sort = new QMenu(tr("Sort Contacts"), menu);
    fillSortMenu(sort);
    // An empty sort menu is not added; it stays a child of menu and is deleted with it.
    if (!sort->actions().isEmpty())
        menu->addMenu(sort);

    // Queues and Test Call are the main window's, in its options menu.
    for (int id : {CallSettings, Preferences, UpdateEmergencyAddress}) {
        if (QAction* found = action(id))
            menu->addAction(found);
    }
    if (QAction* onTop = action(AlwaysOnTop)) {
        menu->addSeparator();
        menu->addAction(onTop);
    }
    menu->addSeparator();
    for (int id : {About, Help}) {
        if (QAction* found = action(id))
            menu->addAction(found);
    }
    menu->addSeparator();
    for (int id : {SignOut, Exit}) {
        if (QAction* found = action(id))
            menu->addAction(found);
    }
    return menu;
}

} // namespace Providers
