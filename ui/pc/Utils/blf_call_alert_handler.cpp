/*
 * Plays a ring and reports whether any monitored team line is ringing, keeping the last known BLF
 * state of each contact in a model. initialize() watches the model's current top-level rows and
 * then follows inserts, removals and resets. Each change updates m_States (contact id to state);
 * checkPlayingAlert() then starts or stops the player and emitAlert() sends blfAlert(). The ring
 * plays only while the alert is enabled in the user's settings, no incoming-call ringer is playing
 * and at least one stored state is RingingState. preferencesChanged() refreshes the enabled flag,
 * and the incomingCallRinger* slots let the call ringer take precedence.
 */
#include "Utils/blf_call_alert_handler.h"
#include "Utils/sounds_player.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Contacts/IContact.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Settings.h>

#include <QAbstractItemModel>

namespace Utils {

namespace {

// Turns a flag into the word used in the log lines.
const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

BlfCallAlertHandler::BlfCallAlertHandler(QAbstractItemModel* model, QObject* parent)
    : QObject(parent)
    , m_Model(model)
{
}

void BlfCallAlertHandler::initialize()
{
    // Without a model nothing is watched and no model signal is connected, so the model slots
    // below only ever run with a model; the sound player is still created.
    if (m_Model) {
        // rowCount() - 1 is the last row; an empty model gives watchRows(0, -1), which loops zero
        // times.
        watchRows(0, m_Model->rowCount() - 1);
        // Team members the service reports after the window opened are watched as well.
        connect(m_Model, &QAbstractItemModel::rowsInserted, this, &BlfCallAlertHandler::onRowsInserted,
                Qt::UniqueConnection);
        // Removal is caught before it happens so the rows still resolve to their contacts.
        connect(m_Model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &BlfCallAlertHandler::onRowsAboutToBeRemoved, Qt::UniqueConnection);
        connect(m_Model, &QAbstractItemModel::modelReset, this, &BlfCallAlertHandler::onModelReset,
                Qt::UniqueConnection);
    }
    // Called after watching; a second initialize() keeps the existing player.
    initSoundPlayer();
}

// Hooks the contact of each row in [first, last] and records its current state; rows whose Contact
// role holds no IContact are skipped.
void BlfCallAlertHandler::watchRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        auto* contact = qobject_cast<Kivo::Contacts::IContact*>(
            m_Model->index(row, 0).data(Kivo::Models::Roles::Contact).value<QObject*>());
        if (!contact)
            continue;
        // Dropping any earlier connection first keeps a contact that is watched twice, by a second
        // initialize() say, from calling onBlfStateChanged twice per change.
        disconnect(contact, SIGNAL(blfStateChanged(Kivo::Contacts::IContact::BlfState)), this, SLOT(onBlfStateChanged()));
        CHECKED_CONNECT(contact, SIGNAL(blfStateChanged(Kivo::Contacts::IContact::BlfState)),
                        SLOT(onBlfStateChanged()));
        // Both maps are keyed by id, so a repeated id overwrites the earlier entry rather than
        // adding one.
        m_States.insert(contact->getId(), contact->getBlfState());
        // The contact object is kept so that a model reset, which invalidates every index, can
        // still disconnect it.
        m_Watched.insert(contact->getId(), contact);
    }
}

void BlfCallAlertHandler::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    // Only top-level rows hold watched contacts; inserts under another row are ignored.
    if (parent.isValid())
        return;
    watchRows(first, last);
    // -1 marks a check not caused by one contact; the id is only logged.
    checkPlayingAlert(-1);
    emitAlert();
}

void BlfCallAlertHandler::onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    for (int row = first; row <= last; ++row) {
        QObject* object = m_Model->index(row, 0).data(Kivo::Models::Roles::Contact).value<QObject*>();
        if (auto* contact = qobject_cast<Kivo::Contacts::IContact*>(object)) {
            // Cuts every connection from this contact to the handler before its state is
            // forgotten.
            disconnect(contact, nullptr, this, nullptr);
            m_States.remove(contact->getId());
            m_Watched.remove(contact->getId());
        }
    }
    // Removing the last ringing line can end the ring here.
    checkPlayingAlert(-1);
    emitAlert();
}

void BlfCallAlertHandler::onModelReset()
{
    // Indexes are gone after a reset, so the stored pointers are used; one that became null
    // because its contact was deleted is skipped.
    for (const QPointer<QObject>& contact : qAsConst(m_Watched)) {
        if (contact)
            disconnect(contact, nullptr, this, nullptr);
    }
    m_Watched.clear();
    m_States.clear();
    // Rebuilds both maps from the new rows in the same way as initialize().
    watchRows(0, m_Model->rowCount() - 1);
    checkPlayingAlert(-1);
    emitAlert();
}

void BlfCallAlertHandler::initSoundPlayer()
{
    // Only one player is made however often this is called.
    if (m_Player)
        return;
    LOG_INFO << "Creating a new sound player object";
    m_Player = new Sounds::BlfRingPlayer(this);
    // The player rereads its preferences whenever preferencesChanged() runs.
    CHECKED_CONNECT(this, SIGNAL(blfSettingsChanged()), m_Player, SLOT(onPreferencesChanged()));
}

void BlfCallAlertHandler::preferencesChanged()
{
    // Emitted before the flag is recomputed, so the player takes its new settings first.
    emit blfSettingsChanged();
    namespace Key = Constants::SettingsKey;
    const Kivo::Settings settings(Kivo::Settings::UserSettings);
    // Settings missing from storage count as true. Example: alert on, window hidden and
    // open-on-ring off gives false; either window setting on gives true.
    m_PlayAlertEnabled = settings.value(Key::PlayTeamTelephonyAlert, true).toBool()
                         && (settings.value(Key::ShowTeamTelephonyWindow, true).toBool()
                             || settings.value(Key::OpenTeamTelephonyWindowWhenLineRings, true).toBool());
    LOG_INFO << "Play alert enabled: " << yesNo(m_PlayAlertEnabled);
}

void BlfCallAlertHandler::onBlfStateChanged()
{
    // sender() is the contact whose blfStateChanged fired; a call with no contact as sender does
    // nothing.
    const auto* contact = qobject_cast<const Kivo::Contacts::IContact*>(sender());
    if (!contact)
        return;
    LOG_INFO << "id: " << contact->getId() << ", state: " << int(contact->getBlfState());
    m_States.insert(contact->getId(), contact->getBlfState());
    // Any line may still ring when this one stops: the ring follows all of them.
    checkPlayingAlert(contact->getId());
    emitAlert();
}

bool BlfCallAlertHandler::anyLineRinging() const
{
    // Checks the stored states, not the live contacts, so a contact dropped from the maps no
    // longer counts.
    for (const int state : m_States) {
        if (state == RingingState)
            return true;
    }
    return false;
}

void BlfCallAlertHandler::emitAlert()
{
    // Emitted after every change, ringing or not, so listeners can also clear an earlier alert.
    emit blfAlert(anyLineRinging());
}

void BlfCallAlertHandler::logBlfContactStates() const
{
    for (auto it = m_States.constBegin(); it != m_States.constEnd(); ++it)
        LOG_INFO << "id: " << it.key() << ", state: " << it.value();
}

bool BlfCallAlertHandler::isAlertPlaying() const
{
    // No player counts as not playing.
    return m_Player && !m_Player->isFinished();
}

void BlfCallAlertHandler::checkPlayingAlert(int contactId)
{
    logBlfContactStates();
    LOG_INFO << "Contact id: " << contactId << ", play alert enabled: " << yesNo(m_PlayAlertEnabled)
             << ", call ringer playing: " << yesNo(m_CallRingerPlaying);
    // Example: alert enabled, no call ringer and one line in RingingState gives play; the same
    // with the call ringer on gives stop.
    const bool play = m_PlayAlertEnabled && !m_CallRingerPlaying && anyLineRinging();
    if (!play) {
        LOG_INFO << "Calling stopPlayingAlert()";
        stopPlayingAlert();
        return;
    }
    // A ring still running is left alone rather than restarted, so each state change does not cut
    // it off; without a player nothing happens.
    if (m_Player && m_Player->isFinished()) {
        LOG_INFO << "Calling play()";
        m_Player->play();
    }
}

void BlfCallAlertHandler::stopPlayingAlert()
{
    if (!m_Player)
        return;
    LOG_INFO << "Stopping to play alert";
    m_Player->stop();
}

void BlfCallAlertHandler::incomingCallRingerPlaying()
{
    // The call ringer wins: the line alert stays quiet until incomingCallRingerStopped().
    m_CallRingerPlaying = true;
    stopPlayingAlert();
}

void BlfCallAlertHandler::incomingCallRingerStopped()
{
    m_CallRingerPlaying = false;
    // Resumes the alert if a line still rings once the call ringer ends.
    checkPlayingAlert(-1);
}

} // namespace Utils
