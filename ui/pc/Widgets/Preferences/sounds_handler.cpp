/*
 * Loads, previews and saves the sound preferences. These are the sound-event list with its
 * incoming call and incoming message rows, the ring-signal list and, when team telephony is
 * offered, the team-telephony ring-signal list. File paths live in two lists, m_SoundFiles and
 * m_TeamTelephonyFiles. List rows hold an index into m_SoundFiles under Qt::UserRole, and combo
 * items hold a pair of index and path. Item 0 of each combo opens a file dialog, and a picked file
 * takes item 1. Previewing a ring signal switches the audio output device, and the page's
 * cancelSettings() switches it back.
 */
#include "Widgets/Preferences/sounds_handler.h"

#include "ui_preferences_form.h"

#include "Utils/sounds_player.h"
#include "application.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/Settings.h>

#include <QFileDialog>
#include <QFileInfo>

namespace Preferences {

namespace {

namespace Key = Constants::SettingsKey;

constexpr const char* IncomingMessageSound = ":/sounds/incoming_message.wav";
// Rows of the sound events list.
constexpr int IncomingCallRow = 0;
constexpr int IncomingMessageRow = 1;
// Item 0 of a ring-signal list picks a file of the user's; item 1 holds that file, if any.
constexpr int SelectOtherItem = 0;
constexpr int CustomItem = 1;

bool incomingMessageSoundOffered()
{
    const auto* application = qobject_cast<const Application*>(QCoreApplication::instance());
    // Offered only when the running application is an Application whose configuration has the
    // CommsDatabase flag.
    return application && Common::configFlag(application->config(), Constants::ConfigItem::CommsDatabase);
}

// A file of the user's rather than one of the theme's resources.
bool isCustomFile(const QString& file)
{
    // Example: a path starting with :/ or qrc:/ is a resource, while an ordinary path on disk
    // counts as the user's.
    return !file.isEmpty() && !file.startsWith(QLatin1String(":/")) && !file.startsWith(QLatin1String("qrc:/"));
}

QVariant itemData(int fileIndex, const QString& file)
{
    // The first element is the file's position in the owning path list and the second its path;
    // itemFile and itemFileIndex read them back.
    return QVariantList{fileIndex, file};
}

} // namespace

SoundsHandler::SoundsHandler(Ui::preferencesForm* form, Kivo::MediaEngine::CallControllerBase* calls,
                             bool teamTelephonyEnabled, QObject* page)
    : QObject(page)
    , m_Form(form)
    , m_Audio(calls->GetMediaHandlerAudio())
    , m_TeamTelephonyEnabled(teamTelephonyEnabled)
{
    CHECKED_CONNECT(this, SIGNAL(enableSave(bool)), page, SIGNAL(enableSave(bool)));
    CHECKED_CONNECT(page, SIGNAL(saveSettings()), this, SLOT(saveSettings()));
    CHECKED_CONNECT(page, SIGNAL(cancelSettings()), this, SLOT(cancelSettings()));

    const bool messageSoundOffered = incomingMessageSoundOffered();
    const Kivo::Settings settings(Kivo::Settings::UserSettings);

    QListWidgetItem* message = m_Form->soundEventsWidget->item(IncomingMessageRow);
    message->setCheckState(settings.value(Key::SoundsIncomingMessageEnabled, true).toBool() ? Qt::Checked : Qt::Unchecked);
    // m_SoundFiles is still empty here, so the message row points to index 0 and the call row to
    // index 1; the ringer combo's files start at index 2.
    message->setData(Qt::UserRole, m_SoundFiles.size());
    m_SoundFiles.append(IncomingMessageSound);
    message->setHidden(!messageSoundOffered);

    QListWidgetItem* call = m_Form->soundEventsWidget->item(IncomingCallRow);
    call->setCheckState(settings.value(Key::SoundsIncomingCallEnabled, true).toBool() ? Qt::Checked : Qt::Unchecked);
    call->setData(Qt::UserRole, m_SoundFiles.size());
    // The call row plays the stored ringer; saveSettings overwrites this slot when a new ringer is
    // saved.
    m_SoundFiles.append(settings.value(Key::SoundsDefaultRinger).toString());

    // After loading, so that loading reports no edit.
    CHECKED_CONNECT(m_Form->soundEventsWidget, SIGNAL(itemChanged(QListWidgetItem*)), this, SLOT(changed()));
    CHECKED_CONNECT(m_Form->soundEventsWidget, SIGNAL(itemClicked(QListWidgetItem*)), this, SLOT(soundEventSelected()));
    CHECKED_CONNECT(m_Form->soundEventsWidget, SIGNAL(itemActivated(QListWidgetItem*)), this, SLOT(playSoundEvent()));
    CHECKED_CONNECT(m_Form->previewSoundEvent, SIGNAL(pressed()), this, SLOT(playSoundEvent()));
    CHECKED_CONNECT(calls, SIGNAL(activeCalls(bool)), this, SLOT(onActiveCalls(bool)));

    setRingerComponents(m_Form->ringSignalSelect, m_SoundFiles, m_RingerIndex, m_Form->previewRingSignal, calls,
                        settings);
    if (m_TeamTelephonyEnabled) {
        // Slot 0 of the team-telephony list holds the stored alert, so that combo's files start at
        // index 1.
        m_TeamTelephonyFiles.append(settings.value(Key::SoundsDefaultTeamTelephony).toString());
        setRingerComponents(m_Form->teamTelephonyRingSelect, m_TeamTelephonyFiles, m_TeamTelephonyIndex,
                            m_Form->previewTeamTelephonyRingSignal, calls, settings);
    }
}

SoundsHandler::~SoundsHandler() = default;

void SoundsHandler::setRingerComponents(QComboBox* combo, QStringList& files, int& index, QPushButton* play,
                                        const Kivo::MediaEngine::CallControllerBase* calls,
                                        const Kivo::Settings& settings)
{
    // Both combos share this code; which combo it is decides the settings key and the default flag
    // used.
    const bool ringer = combo == m_Form->ringSignalSelect;
    combo->addItem(tr("Select other..."));
    const QString stored = settings.value(ringer ? Key::SoundsDefaultRinger : Key::SoundsDefaultTeamTelephony).toString();
    LOG_INFO << "file.filePath() : " << stored;
    // A stored file of the user's becomes item 1 and is selected.
    if (isCustomFile(stored)) {
        combo->addItem(stored, itemData(files.size(), stored));
        files.append(stored);
        combo->setCurrentIndex(CustomItem);
        index = CustomItem;
    }

    bool found = false;
    // Every theme ring signal is appended. The one matching the stored path, or the default one
    // when nothing is stored, becomes current and is remembered in index.
    for (const Utils::Sounds::RingSignal& entry : Utils::Sounds::ringSignals()) {
        found = true;
        combo->addItem(entry.name(), itemData(files.size(), entry.file));
        files.append(entry.file);
        const bool isDefault = ringer ? entry.isDefault : entry.isDefaultTeamTelephony;
        if (entry.file == stored || (stored.isEmpty() && isDefault)) {
            index = combo->count() - 1;
            combo->setCurrentIndex(index);
        }
    }
    // Only the ringer group is disabled when no theme ring signal exists.
    if (ringer && !found)
        m_Form->ringSignalBox->setEnabled(false);

    // Connected only after filling, so selections made while filling neither report an edit nor
    // reach the file-dialog branch of ringerChanged.
    CHECKED_CONNECT(combo, SIGNAL(currentIndexChanged(int)), this, SLOT(ringerChanged()));
    CHECKED_CONNECT(play, SIGNAL(pressed()), this, SLOT(playRingSignal()));
    // Ring previews start off while any call exists.
    play->setEnabled(calls->getCalls().isEmpty());
}

void SoundsHandler::saveSettings()
{
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    QListWidget* events = m_Form->soundEventsWidget;
    settings.setValue(Key::SoundsIncomingMessageEnabled, events->item(IncomingMessageRow)->checkState() == Qt::Checked);
    settings.setValue(Key::SoundsIncomingCallEnabled, events->item(IncomingCallRow)->checkState() == Qt::Checked);

    // "Select other..." names no file: the stored choice stays.
    const QString ringer = itemFile(m_Form->ringSignalSelect, m_Form->ringSignalSelect->currentIndex());
    if (!ringer.isEmpty()) {
        settings.setValue(Key::SoundsDefaultRinger, ringer);
        // Updates the call row's slot, so previewing the incoming call event plays the newly saved
        // ringer.
        m_SoundFiles[events->item(IncomingCallRow)->data(Qt::UserRole).toInt()] = ringer;
    }
    if (m_TeamTelephonyEnabled) {
        const QComboBox* team = m_Form->teamTelephonyRingSelect;
        const QString alert = itemFile(team, team->currentIndex());
        if (!alert.isEmpty())
            settings.setValue(Key::SoundsDefaultTeamTelephony, alert);
    }
}

// Only a ring preview changes the device, and m_OriginalOutputDevice holds the device from before
// the first preview.
void SoundsHandler::cancelSettings()
{
    // A device unplugged meanwhile is not selected again: the engine takes its default.
    if (m_OutputDeviceChanged && m_Audio)
        m_Audio->setOutputDevice(m_OriginalOutputDevice);
}

void SoundsHandler::changed()
{
    emit enableSave(true);
}

void SoundsHandler::ringerChanged()
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!combo)
        return;
    const bool ringer = combo == m_Form->ringSignalSelect;
    // A reference, so the same code updates whichever member belongs to the sending combo.
    int& remembered = ringer ? m_RingerIndex : m_TeamTelephonyIndex;
    if (combo->currentIndex() != SelectOtherItem) {
        remembered = combo->currentIndex();
        changed();
        return;
    }
    // A cancelled dialog restores the last real item, and a picked file moves the selection to
    // item 1. Either index change re-enters this slot, which remembers the item and reports the
    // edit.
    if (!chooseCustomFile(combo, ringer ? m_SoundFiles : m_TeamTelephonyFiles))
        combo->setCurrentIndex(remembered);
}

bool SoundsHandler::chooseCustomFile(QComboBox* combo, QStringList& files)
{
    // -1 when item 1 carries no index and path pair, for instance when the combo holds only Select
    // other.
    int fileIndex = itemFileIndex(combo, CustomItem);
    const QString folder = QFileInfo(itemFile(combo, CustomItem)).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(combo, tr("Open Sound File"), folder, tr("Sound files (*.wav)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return false;
    // The user's file takes item 1, whatever it held: an earlier file of the user's or, when
    // none was stored, the first of the theme's ring signals. A list without ring signals
    // gets its item 1.
    if (fileIndex < 0) {
        fileIndex = files.size();
    } else {
        combo->removeItem(CustomItem);
        files.removeAt(fileIndex);
    }
    combo->insertItem(CustomItem, chosen, itemData(fileIndex, chosen));
    // The new path goes into the freed slot, so every other item's index still names its own file.
    // Example: with files [msg, call, A, B] and A at item 1, slot 2 is removed and the new file
    // inserted there, giving [msg, call, new, B], while B's item still holds 3.
    files.insert(fileIndex, chosen);
    combo->setCurrentIndex(CustomItem);
    return true;
}

void SoundsHandler::soundEventSelected()
{
    m_Form->previewSoundEvent->setEnabled(true);
}

void SoundsHandler::playSoundEvent()
{
    // Each selected row plays the file at its stored index; value() yields an empty path for an
    // index out of range.
    for (const QListWidgetItem* item : m_Form->soundEventsWidget->selectedItems())
        Utils::Sounds::playPreview(m_SoundFiles.value(item->data(Qt::UserRole).toInt()), this, true);
}

void SoundsHandler::playRingSignal()
{
    // The pressed button picks the combo and the path list; any other sender is ignored.
    const bool ringer = sender() == m_Form->previewRingSignal;
    if (!ringer && sender() != m_Form->previewTeamTelephonyRingSignal)
        return;
    const QComboBox* combo = ringer ? m_Form->ringSignalSelect : m_Form->teamTelephonyRingSelect;
    const int fileIndex = itemFileIndex(combo, combo->currentIndex());
    // Select other carries no index and plays nothing.
    if (fileIndex < 0)
        return;
    if (m_Audio) {
        // The device in use is saved only before the first preview, so cancelling returns to it
        // after any number of previews.
        if (!m_OutputDeviceChanged) {
            m_OutputDeviceChanged = true;
            m_OriginalOutputDevice.clear();
            m_Audio->currentOutputDevice(m_OriginalOutputDevice);
        }
        // The preview sounds where a call would ring.
        QByteArray device = m_Form->ringDeviceSelect->currentData().toByteArray();
        // An empty ring-device choice falls back to the playback device.
        if (device.isEmpty())
            device = m_Form->playbackSelect->currentData().toByteArray();
        m_Audio->setOutputDevice(device);
    }
    const QString file = (ringer ? m_SoundFiles : m_TeamTelephonyFiles).value(fileIndex);
    if (!file.isEmpty())
        Utils::Sounds::playPreview(file, this, true);
}

void SoundsHandler::onActiveCalls(bool active)
{
    m_Form->previewRingSignal->setEnabled(!active);
}

QString SoundsHandler::itemFile(const QComboBox* combo, int item)
{
    const QVariantList data = combo->itemData(item).toList();
    // Data that is not an index and path pair, as on Select other, gives an empty path here and -1
    // from itemFileIndex.
    return data.size() == 2 ? data.at(1).toString() : QString();
}

int SoundsHandler::itemFileIndex(const QComboBox* combo, int item)
{
    const QVariantList data = combo->itemData(item).toList();
    return data.size() == 2 ? data.at(0).toInt() : -1;
}

} // namespace Preferences
