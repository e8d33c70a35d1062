/*
 * Runs the credentials part of the preferences page. It builds one CredentialWidget for each type
 * the credentials store offers and places it in the web collaboration, directory or general group,
 * then fills the editors from the primary credentials, which are those of the store's login type
 * and user. A save or a removal works on a copy of the primary credentials and goes out through
 * modifyCredentials or updateCredentials, which reach the store and, for changes, the web
 * collaboration sign-in and the directory search. saveSettings saves the store and the My Room
 * fields. The constructor dereferences the session, so it must be given one.
 */
#include "Widgets/Preferences/credentials_handler.h"

#include "ui_preferences_form.h"

#include "Dialogs/message_window.h"
#include "Widgets/Preferences/credential_widget.h"
#include "Widgets/Preferences/protocols_widget.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Controllers/Search/LdapContactSearch.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Webcollab/WebcollabSignIn.h>

#include <QLineEdit>

namespace Preferences {

namespace {

namespace Key = Constants::SettingsKey;
namespace Credentials = Kivo::Utils::Credentials;

using Credentials::CredentialsData;
using Credentials::Type;
using Credentials::UserCredentials;
using Widgets::CredentialWidget;
using Widgets::ProtocolsWidget;

// Configuration item numbers looked up with Common::configFlag.
enum ConfigItem
{
    MyRoomHidden = 61,
    MyRoomFixed = 68,
    WebCollaborationEditable = 295,
    WebCollaborationOff = 296,
    WebCollaborationCredentialsFixed = 300
};

// The My Room fields with their keys.
QList<QPair<QLineEdit*, const char*>> myRoomFields(const Ui::preferencesForm& form)
{
    // One list of field and key pairs serves both loading and saving, so the two always cover the
    // same fields.
    return {{form.textDialInNumber, Key::SecurityMyRoomDialInNumber},
            {form.textHostPin, Key::SecurityMyRoomHostPin},
            {form.textPin1, Key::SecurityMyRoomPin1},
            {form.textPin2, Key::SecurityMyRoomPin2}};
}

} // namespace

CredentialsHandler::CredentialsHandler(Ui::preferencesForm* form, Kivo::Sessions::SessionManagerBase* session,
                                       QObject* page)
    : QObject(page)
    , m_Form(form)
    , m_Session(session)
{
    // True when the default settings hold no device management address. It shows the device
    // management group and decides whether editors for types other than directory and web
    // collaboration are created.
    m_DeviceManagementUnset =
        Kivo::Settings(Kivo::Settings::DefaultSettings).value(Key::DeviceManagementUrl).toByteArray().isEmpty();
    m_Form->groupDeviceManagement->setVisible(m_DeviceManagementUnset);
    m_Form->textDMUrl->setText(
        Kivo::Settings(Kivo::Settings::ApplicationSettings).value(Key::DefaultsDmConfigFile).toString());
    // A long address shows from its beginning.
    m_Form->textDMUrl->setCursorPosition(0);

    CHECKED_CONNECT(this, SIGNAL(enableSave(bool)), page, SIGNAL(enableSave(bool)));
    CHECKED_CONNECT(page, SIGNAL(saveSettings()), SLOT(saveSettings()));
    if (Credentials::CredentialsManager* store = credentialsManager()) {
        // With the store as the context object, these connections go away when the store is
        // destroyed.
        connect(this, &CredentialsHandler::modifyCredentials, store,
                [store](const UserCredentials& credentials) { store->addCredentials(credentials); });
        connect(this, &CredentialsHandler::removeCredentials, store,
                [store](const UserCredentials& credentials) { store->removeCredentials(credentials); });
        connect(this, &CredentialsHandler::updateCredentials, store, &Credentials::CredentialsManager::updateCredentials);
    }
    // The web collaboration group is put in front of the others when it is offered; each group's
    // save and remove requests come here.
    QList<ProtocolsWidget*> groups{m_Form->ldap, m_Form->protocols};
    if (webCollaborationOffered()) {
        // The web collaboration sign-in tries a changed credential at once.
        if (QObject* webCollaboration = session->webcollabSignIn())
            CHECKED_CONNECT(this,
                            SIGNAL(modifyCredentials(Kivo::Utils::Credentials::UserCredentials,
                                                     Kivo::Utils::Credentials::CredentialsData,
                                                     Kivo::Utils::Credentials::Type)),
                            webCollaboration,
                            SLOT(setCredentials(Kivo::Utils::Credentials::UserCredentials,
                                                Kivo::Utils::Credentials::CredentialsData,
                                                Kivo::Utils::Credentials::Type)));
        groups.prepend(m_Form->webCollab);
    }
    for (ProtocolsWidget* group : qAsConst(groups)) {
        CHECKED_CONNECT(group,
                        SIGNAL(saveCredentials(Kivo::Utils::Credentials::Type, Kivo::Utils::Credentials::CredentialsData)),
                        SLOT(saveCredentials(Kivo::Utils::Credentials::Type, Kivo::Utils::Credentials::CredentialsData)));
        CHECKED_CONNECT(group, SIGNAL(removeAccount(Kivo::Utils::Credentials::Type)),
                        SLOT(removeAccount(Kivo::Utils::Credentials::Type)));
    }
    // So does the corporate directory.
    if (QObject* directory = session->ldapContactSearch())
        CHECKED_CONNECT(this,
                        SIGNAL(modifyCredentials(Kivo::Utils::Credentials::UserCredentials,
                                                 Kivo::Utils::Credentials::CredentialsData,
                                                 Kivo::Utils::Credentials::Type)),
                        directory,
                        SLOT(onCredentialsChanged(Kivo::Utils::Credentials::UserCredentials,
                                                  Kivo::Utils::Credentials::CredentialsData,
                                                  Kivo::Utils::Credentials::Type)));
    // Both groups start hidden; createEditors shows one once it receives an editor.
    m_Form->webCollab->hide();
    m_Form->ldap->hide();
    createEditors();

    const bool fixed = Common::configFlag(session->getConfig(), MyRoomFixed);
    const Kivo::Settings settings(Kivo::Settings::UserSettings);
    for (const auto& field : myRoomFields(*m_Form)) {
        field.first->setText(settings.value(field.second).toString());
        // A fixed My Room still shows its stored values but cannot be edited.
        field.first->setReadOnly(fixed);
    }

    updateWidgets();
    updateCredentialsLabel();
    // The box is hidden when the session has no My Room controller or the configuration hides it.
    if (!session->myroomController() || Common::configFlag(session->getConfig(), MyRoomHidden))
        m_Form->myRoomConfigBox->hide();
}

Credentials::CredentialsManager* CredentialsHandler::credentialsManager() const
{
    return m_Session ? m_Session->credentialsStore() : nullptr;
}

bool CredentialsHandler::webCollaborationOffered() const
{
    const Kivo::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    // Offered unless the configuration fixes these credentials or turns web collaboration off.
    return !Common::configFlag(config, WebCollaborationCredentialsFixed) && !Common::configFlag(config, WebCollaborationOff);
}

ProtocolsWidget* CredentialsHandler::groupOf(Type type) const
{
    switch (type) {
    case Credentials::WebCollaboration:
        return m_Form->webCollab;
    case Credentials::Directory:
        return m_Form->ldap;
    default:
        // Every type other than web collaboration and directory goes to the general group.
        return m_Form->protocols;
    }
}

void CredentialsHandler::createEditors()
{
    const Credentials::CredentialsManager* store = credentialsManager();
    const QList<int> types = store ? store->availableTypes() : QList<int>();
    for (const int value : types) {
        const auto type = static_cast<Type>(value);
        // Directory editors are always created; web collaboration ones only when offered; any
        // other type only when no device management address is set.
        bool used = true;
        if (type == Credentials::WebCollaboration)
            used = webCollaborationOffered();
        else if (type != Credentials::Directory)
            used = m_DeviceManagementUnset;
        // An editor that has no place goes at once, whatever its type.
        if (!used)
            continue;
        auto* editor = new CredentialWidget(type, nullptr);
        CHECKED_CONNECT(editor, SIGNAL(changed()), SLOT(changed()));
        ProtocolsWidget* group = groupOf(type);
        if (group != m_Form->protocols)
            group->show();
        group->addCredentialWidget(editor);
        // Tabbing from each editor's last widget goes on to the device management address field.
        QWidget::setTabOrder(editor->lastFocusWidget(), m_Form->textDMUrl);
    }
    // The general group disappears when it reports no editors.
    if (m_Form->protocols->isEmpty())
        m_Form->protocols->hide();
}

bool CredentialsHandler::primaryCredentials(UserCredentials& credentials) const
{
    const Credentials::CredentialsManager* store = credentialsManager();
    // False with no store, or when the store has nothing for its login type and the login user.
    return store
        && store->getCredentials(store->loginType(), Kivo::Settings::getLoginUsername(store, true), credentials);
}

void CredentialsHandler::updateWidgets()
{
    const Credentials::CredentialsManager* store = credentialsManager();
    if (!store)
        return;
    UserCredentials primary;
    const bool found = store->getCredentials(store->loginType(), store->getLoginUsername(), primary);
    // Groups are enabled only when primary credentials exist; without them each editor is hidden,
    // and the groups keep their enabled state.
    if (found) {
        for (ProtocolsWidget* group : {m_Form->webCollab, m_Form->ldap, m_Form->protocols})
            group->setEnabled(true);
    }
    for (const int value : store->availableTypes()) {
        const auto type = static_cast<Type>(value);
        CredentialWidget* editor = groupOf(type)->credentialWidget(type);
        if (!editor)
            continue;
        if (!found) {
            editor->hide();
            continue;
        }
        const CredentialsData data = primary.getData(type);
        editor->show();
        // Each editor takes its type's part of the primary credentials as its stored values.
        editor->setUsername(data.getUsername());
        editor->setPassword(data.getPassword());
        editor->setButtonsHidden(true);
    }
}

void CredentialsHandler::updateCredentialsLabel()
{
    if (m_DeviceManagementUnset) {
        // The note is set only with no device management address; otherwise the form's own text
        // stays.
        QString note = tr("The credentials below are downloaded from the network, they cannot be modified here.");
        const Kivo::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
        if (Common::configFlag(config, WebCollaborationEditable) && webCollaborationOffered())
            note += tr(" Web Collaboration credentials can be edited above.");
        m_Form->credentialsLabel->setText(note);
    }
    // An empty label is hidden.
    if (m_Form->credentialsLabel->text().isEmpty())
        m_Form->credentialsLabel->hide();
}

void CredentialsHandler::saveCredentials(Type type, CredentialsData data)
{
    if (!m_Session) {
        LOG_ERROR << "m_Session" << " failed. Returning from failed assertion";
        return;
    }
    UserCredentials primary;
    if (!primaryCredentials(primary))
        return;
    // The old data goes out with the new, so the receivers get both.
    const CredentialsData previous = primary.getData(type);
    primary.setData(type, data);
    emit modifyCredentials(primary, previous, type);
}

void CredentialsHandler::removeAccount(Type type)
{
    const Credentials::CredentialsManager* store = credentialsManager();
    if (!store)
        return;
    // Removing the login type's account removes the whole primary set from the store, after a
    // question; any other type only loses its own part.
    if (type == store->loginType()) {
        const int answer = Dialogs::MessageWindow::warning(
            tr("Remove Account"), tr("Primary account removal will lead to removal of all accounts. Do you want to proceed?"),
            false, QDialogButtonBox::Yes | QDialogButtonBox::No);
        UserCredentials primary;
        // The store may have gone while the question was open.
        if (answer != 1 || !primaryCredentials(primary))
            return;
        credentialsManager()->removeCredentials(primary);
    } else {
        UserCredentials primary;
        if (!primaryCredentials(primary))
            return;
        primary.removeData(type);
        emit updateCredentials(primary);
    }
    // Editors are filled again from what the store now holds, and Save is enabled.
    updateWidgets();
    changed();
}

void CredentialsHandler::saveSettings()
{
    if (Credentials::CredentialsManager* store = credentialsManager()) {
        store->save();
        UserCredentials primary;
        // With no primary credentials left, the stored login user is cleared and autologin turned
        // off.
        if (!primaryCredentials(primary)) {
            Kivo::Settings::setLoginUsername(store, QString());
            Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Key::LoginAutologin, false);
        }
    }
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    // The My Room fields are written even when they are read-only.
    for (const auto& field : myRoomFields(*m_Form))
        settings.setValue(field.second, field.first->text());
}

void CredentialsHandler::changed()
{
    // Save is only ever enabled here, never disabled.
    emit enableSave(true);
}

} // namespace Preferences
