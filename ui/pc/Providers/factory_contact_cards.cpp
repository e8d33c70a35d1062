/*
 * Opens contact cards and keeps one entry per contact id in m_ContactCards, so a second request
 * for a contact whose card is open raises that card instead of making another. The three-argument
 * overload does all the work. The shorter overloads pass no contact and no edit mode, and the
 * overload without arguments also asks for a conference card. Each card's destroyed signal reaches
 * contactCardClosed, which drops the card's entry when its window goes.
 */
#include "Providers/factory.h"

#include "application.h"
#include "common/connect_check.h"
#include "libqml/components/contactcard/contact_card.h"
#include "libqml/components/mainwindow/main_window.h"

#include <Kivo/Contacts/IContact.h>
#include <Kivo/Sessions/SessionManagerBase.h>

namespace Providers {

void Factory::showContactCard(bool conference, Kivo::Contacts::IContact* contact, bool edit)
{
    if (contact) {
        // value() gives a null pointer for an id with no card, and qobject_cast gives null for a
        // widget that is not a ContactCard; in either case a new card is made below.
        if (auto* open = qobject_cast<QML::ContactCard*>(m_ContactCards.value(contact->getId()))) {
            // An open card can be switched into edit mode here but never out of it; a plain
            // request only brings the card to the front.
            if (edit)
                open->setEditMode(true);
            open->raise();
            return;
        }
    }
    // Without a session the card gets no configuration and no search controller.
    Kivo::Sessions::SessionManagerBase* current = session();
    auto* card = new QML::ContactCard(conference, m_Contacts, contact, current ? current->getConfig() : nullptr, this,
                                      current ? current->contactSearchController() : nullptr, isAlwaysOnTop());
    // Edit mode wins over add mode. A contact that is not stored opens in add mode, and so does a
    // card made without a contact.
    if (edit)
        card->setEditMode(true);
    else if (contact && !contact->isStored())
        card->setAddMode(true);
    card->activate();
    card->show();
    // The key comes from the card's own contact, not the argument, so a card that ends up with no
    // contact is never tracked and cannot be reused.
    if (Kivo::Contacts::IContact* shown = card->contact())
        m_ContactCards.insert(shown->getId(), card);
    // destroyed passes the dying card, and contactCardClosed only compares that pointer and never
    // uses it.
    CHECKED_CONNECT(card, SIGNAL(destroyed(QObject*)), this, SLOT(contactCardClosed(QObject*)));
    // The card switches the main window to the contact list after adding a contact only when the
    // running application is an Application with a main window.
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance())) {
        if (QML::MainWindow* mainWindow = application->mainWindow())
            CHECKED_CONNECT(card, SIGNAL(contactAdded()), mainWindow, SLOT(showContactList()));
    }
}

void Factory::showContactCard(bool conference, Kivo::Contacts::IContact* contact)
{
    showContactCard(conference, contact, false);
}

void Factory::showContactCard(bool conference)
{
    showContactCard(conference, nullptr, false);
}

void Factory::showContactCard()
{
    showContactCard(true, nullptr, false);
}

void Factory::contactCardClosed(QObject* window)
{
    // The search goes by value because the closing window's id is not at hand; it stops at the
    // first match, leaving any other entry for the same window.
    for (auto it = m_ContactCards.begin(); it != m_ContactCards.end(); ++it) {
        if (it.value() == window) {
            m_ContactCards.erase(it);
            return;
        }
    }
}

} // namespace Providers
