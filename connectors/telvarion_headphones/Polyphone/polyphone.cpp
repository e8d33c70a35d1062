/*
 * Drives a phone device for the owner's link. Call events become screens and text fields on every
 * PolyphoneCommunication channel, and key, hook and hold events from the device become calls, DTMF
 * and dial digits. Each screen update selects a screen, writes its fields and then selects
 * NoScreen; m_CurrentScreen keeps the last real screen, which decides how date and time are
 * refreshed. RunTimedTasks acts at most once per clock second: it refreshes date and time, ends
 * the call-ended screen after its countdown, and dials collected digits once the hot-dial wait
 * passes. The dial tone plays through WavPlayerEx, and each dialled number is saved in the
 * last-dial file.
 */
#include "Polyphone/polyphone.h"

#include "Polyphone/date_picture.h"
#include "Polyphone/polyphone_communication.h"
#include "Polyphone/polyphone_time_text.h"
#include "Polyphone/sound_resource.h"
#include "Polyphone/supported_phones.h"
#include "Polyphone/user_locale.h"
#include "Polyphone/wav_player_ex.h"
#include "telvarion_headphones/api_communications.h"
#include "telvarion_headphones/logger.h"

#include "Platform/system_error.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

namespace Connector {

namespace {

constexpr const char* ConnectorUuid = "5D2E7A91-3B4C-4F6E-9A1D-C07B28E4F3A5";
constexpr const char* ConnectorVersion = "1.0.0";
constexpr const char* KeyCharacters = "0123456789*#A";
// KeyCharacters and KeyLogNames are indexed alike by the device's key index, and KeyCount is their
// length, checked before either table is read.
constexpr const char* KeyLogNames[] = {"Phone Key 0", "Phone Key 1", "Phone Key 2", "Phone Key 3", "Phone Key 4",
                                       "Phone Key 5", "Phone Key 6", "Phone Key 7", "Phone Key 8", "Phone Key 9",
                                       "Phone Key *", "Phone Key #", "Phone Key A"};
constexpr std::uint8_t KeyCount = 13;
// DateCapacity bounds the formatted date; DatePictureCapacity bounds the locale's date picture
// before its year is removed.
constexpr std::size_t DateCapacity = 15;
constexpr std::size_t DatePictureCapacity = 25;

// Ids of the owner's localized strings, fetched through text(); callers treat a null result as a
// missing string.
enum StringId : unsigned
{
    CallingText = 112,
    IncomingCallText = 113,
    CallFromText = 114,
    InCallText = 115,
    OnHoldText = 116,
    HeldByPeerText = 117,
    CallEndedText = 118,
    TimePicture = 119,
    EnterNumberText = 120,
    ConnectorNameText = 121,
    VendorText = 122,
    DescriptionText = 123,
};

Logger& log()
{
    return Logger::instance();
}

const WChar* text(unsigned id)
{
    return ApiCommunications::getString(id);
}

const WChar* orEmpty(const WChar* text)
{
    // Keeps a missing string from reaching %ws in the log as null.
    return text != nullptr ? text : u"";
}

bool isEmpty(const WChar* text)
{
    return text == nullptr || text[0] == 0;
}

const char* pressedText(bool pressed)
{
    return pressed ? "pressed" : "released";
}

} // namespace

Polyphone::Polyphone(HidPlatform::Backend& hidBackend, std::shared_ptr<Audio::Backend> audioBackend,
                     Clock& clock, const std::string& lastDialPath)
    : Hid(hidBackend)
    , m_AudioBackend(std::move(audioBackend))
    , m_Clock(clock)
    , m_LastDialedNumber(lastDialPath)
{
}

Polyphone::~Polyphone() = default;

bool Polyphone::Initialize(ApiCommunications* owner)
{
    log().information(CategoryPhone, "Polyphone, Connector::Polyphone::Initialize, Connector name: %ws, version: 1.0.0, vendor: %ws",
                      orEmpty(text(ConnectorNameText)), orEmpty(text(VendorText)));
    // Nothing else is set up when the HID side fails.
    if (!Hid::Initialize(owner))
        return false;
    // A backend passed to the constructor is kept. Otherwise the system backend is created,
    // limited to the USB ids in SupportedPhones.
    if (!m_AudioBackend) {
        std::vector<Audio::UsbId> phones;
        for (const SupportedPhone& phone : SupportedPhones)
            phones.push_back({phone.vendorId, phone.productId});
        m_AudioBackend = Audio::createSystemBackend(phones);
    }
    // The player is created only here, so startDialTone and stopDialTone do nothing before
    // Initialize or after Uninitialize.
    m_Player = std::make_unique<WavPlayerEx>(m_AudioBackend);
    return true;
}

void Polyphone::Uninitialize()
{
    Hid::Uninitialize();
    // The HID side goes down first, then the player.
    m_Player.reset();
}

const char* Polyphone::GetLogFileName() const
{
    return "TelvarionPolyphoneLog.txt";
}

std::uint32_t Polyphone::GetEventMask() const
{
    return 15;
}

bool Polyphone::GetConnectionInfo(TelvarionApi::ConnectionInfo& info)
{
    info.setUuid(ConnectorUuid);
    info.setVersion(ConnectorVersion);
    const struct
    {
        const char* property;
        unsigned id;
    } properties[] = {{"name", ConnectorNameText}, {"vendor", VendorText}, {"description", DescriptionText}};
    // Only strings the owner provides become properties; each is stored as UTF-8 under the
    // language "en".
    for (const auto& property : properties)
        if (const WChar* value = text(property.id))
            info.setProperty(property.property, "en", Platform::wideToUtf8(value));
    return true;
}

bool Polyphone::IsSupportedDevice(std::uint16_t vendorId, std::uint16_t productId) const
{
    return std::any_of(std::begin(SupportedPhones), std::end(SupportedPhones), [&](const SupportedPhone& phone) {
        return phone.vendorId == vendorId && phone.productId == productId;
    });
}

bool Polyphone::IsSupportedUsagePage(std::uint16_t usagePage) const
{
    return usagePage == 0x000B || usagePage == 0xFF0B || usagePage == 0xFF99 || usagePage == 0xFFA9;
}

std::unique_ptr<HidCommunication> Polyphone::CreateChannel()
{
    return std::make_unique<PolyphoneCommunication>(*this, backend());
}

bool Polyphone::hasCurrentCall() const
{
    // A current call means the link names a non-zero contact for it; without a link there is none.
    return link() != nullptr && link()->GetCurrentCallContactId() != 0;
}

std::int32_t Polyphone::currentCallState() const
{
    // Without a link, the call counts as closed, and its direction (below) as incoming.
    return link() != nullptr ? link()->GetCurrentCallState() : TelvarionApi::CallClosed;
}

std::int32_t Polyphone::currentCallDirection() const
{
    return link() != nullptr ? link()->GetCurrentCallDirection() : TelvarionApi::CallIncoming;
}

// Display ----------------------------------------------------------------------------------

void Polyphone::selectScreen(int screen)
{
    // NoScreen deselects on the device but keeps m_CurrentScreen, so the last real screen still
    // governs SetTime and SetCurrentDate.
    if (screen != NoScreen)
        m_CurrentScreen = screen;
    // Channels of other classes are skipped.
    for (const auto& channel : channels())
        if (auto* phone = dynamic_cast<PolyphoneCommunication*>(channel.get()))
            phone->SelectScreen(screen);
}

void Polyphone::writeField(int field, const WChar* text)
{
    for (const auto& channel : channels())
        if (auto* phone = dynamic_cast<PolyphoneCommunication*>(channel.get()))
            phone->writeDisplayText(field, text);
}

void Polyphone::showHomeScreen()
{
    selectScreen(HomeScreen);
    // For the local user on the home screen, setUserName forces date and time. The two unforced
    // calls below then find nothing changed, unless the date picture differs.
    setUserName(link() != nullptr ? link()->GetLocalUserName() : u"", true);
    setUserStatus(link() != nullptr ? link()->GetLocalPresenceText() : u"", true, false);
    SetCurrentDate(false);
    SetTime(false);
    selectScreen(NoScreen);
}

void Polyphone::showDialScreen()
{
    selectScreen(DialScreen);
    setUserStatus(text(EnterNumberText), false, false);
    // The collected digits fill the number field, which is empty when there are none.
    writeField(Number, m_Digits);
    selectScreen(NoScreen);
}

void Polyphone::setUserName(const WChar* name, bool local)
{
    // A remote name on a ringing incoming call also sets the call status to the "call from" text.
    if (!local && currentCallDirection() == TelvarionApi::CallIncoming && currentCallState() == TelvarionApi::CallRinging)
        setUserStatus(text(CallFromText), false, false);
    log().information(CategoryPhone, "Polyphone, Connector::Polyphone::SetUserName, %ws, isLocal %d", orEmpty(name), local ? 1 : 0);
    writeField(local ? LocalUserName : OtherPartyName, name);
    // Writing a name on the home screen also redraws date and time, forced.
    if (m_CurrentScreen == HomeScreen) {
        SetCurrentDate(true);
        SetTime(true);
    }
}

void Polyphone::setUserStatus(const WChar* text, bool local, bool otherPartyInfo)
{
    // The flags pick exactly one field, and otherPartyInfo wins over local.
    if (otherPartyInfo) {
        log().information(CategoryPhone, "Polyphone, Connector::Polyphone::SetUserStatus OTHER_PARTY_INFO, %ws", orEmpty(text));
        writeField(OtherPartyInfo, text);
    } else if (local) {
        log().information(CategoryPhone, "Polyphone, Connector::Polyphone::SetUserStatus LOCAL_USER_INFO, %ws", orEmpty(text));
        writeField(LocalUserInfo, text);
    } else {
        log().information(CategoryPhone, "Polyphone, Connector::Polyphone::SetUserStatus CALL_STATUS, %ws", orEmpty(text));
        writeField(CallStatus, text);
    }
}

bool Polyphone::SetTime(bool forced)
{
    const bool onCallEnded = m_CurrentScreen == CallEndedScreen;
    // Duration shows during a call, and on the call-ended screen only on the first call after that
    // screen came up. OnCallClosed's SetTime(true) writes the final duration; the next SetTime
    // finds m_PreviousTimeOnCallEnded set and leaves the duration frozen.
    const bool durationMode = m_CurrentScreen == InCallScreen || (onCallEnded && !m_PreviousTimeOnCallEnded);
    // Set before the early returns, so leaving the call-ended screen re-arms it for the next
    // call's end.
    m_PreviousTimeOnCallEnded = onCallEnded;

    const Platform::LocalTime now = m_Clock.localTime();
    // Other screens show no clock.
    if (!durationMode && m_CurrentScreen != HomeScreen)
        return true;
    // The clock is rewritten only when the hour or minute changed, unless forced. A duration is
    // rewritten on every call, so each second during a call.
    if (!durationMode && !forced && now.hour == m_LastShownTime.hour && now.minute == m_LastShownTime.minute)
        return true;

    Platform::WString shown;
    bool formatted = false;
    if (durationMode) {
        // Without a link, the start is a default LocalTime.
        const Platform::LocalTime start = link() != nullptr ? link()->GetCurrentCallStartTime() : Platform::LocalTime();
        formatted = PolyphoneTimeText::duration(text(TimePicture), secondsBetween(start, now), shown);
    } else {
        formatted = PolyphoneTimeText::format(text(TimePicture), now.hour, now.minute, shown);
    }
    if (!formatted) {
        log().error(CategoryPhone, "Polyphone, Connector::Polyphone::SetTime, the time picture is missing or unusable");
        return false;
    }
    log().information(CategoryPhone, "Polyphone, Connector::Polyphone::SetTime, %ws", shown.c_str());
    writeField(durationMode ? Duration : Time, shown.c_str());
    // Only the clock's hour and minute are remembered; durations are never compared.
    if (!durationMode) {
        m_LastShownTime.hour = now.hour;
        m_LastShownTime.minute = now.minute;
    }
    return true;
}

bool Polyphone::GetDateFormatPicture(Platform::WString& picture)
{
    Platform::WString localePicture;
    int error = 0;
    if (!UserLocale::shortDatePicture(localePicture, error)) {
        log().error(CategoryPhone,
                    "Polyphone, Connector::Polyphone::GetDateFormatPicture, Failed to retrieve the localized date format from "
                    "the operating system. Error %d (%s)",
                    error, Platform::systemErrorText(error).c_str());
        return false;
    }
    // The locale picture is cut to DatePictureCapacity characters before DatePicture::withoutYear
    // drops the year.
    picture = DatePicture::withoutYear(localePicture.substr(0, DatePictureCapacity));
    return true;
}

bool Polyphone::SetCurrentDate(bool forced)
{
    // The date is shown only on the home screen.
    if (m_CurrentScreen != HomeScreen)
        return true;
    Platform::WString picture;
    // The picture is read from the locale on each call, so a changed date format is redrawn even
    // on the same day.
    if (!GetDateFormatPicture(picture))
        return false;
    const Platform::LocalTime today = m_Clock.localTime();
    if (!forced && today.year == m_LastShownDate.year && today.month == m_LastShownDate.month
        && today.day == m_LastShownDate.day && picture == m_LastDatePicture)
        return true;

    // Kept before formatting. On failure m_LastShownDate stays old, so the next call tries again.
    m_LastDatePicture = picture;
    Platform::WString date;
    // A failed format is logged with ERANGE as its code, and the date field keeps its old text.
    if (!DatePicture::format(picture, today, UserLocale::dateNames(), DateCapacity, date)) {
        log().error(CategoryPhone,
                    "Polyphone, Connector::Polyphone::SetCurrentDate, Failed to format date according to system locale. "
                    "Error %d (%s)",
                    ERANGE, Platform::systemErrorText(ERANGE).c_str());
        return false;
    }
    log().information(CategoryPhone, "Polyphone, Connector::Polyphone::SetCurrentDate, Formatted date: %ws", date.c_str());
    writeField(Date, date.c_str());
    m_LastShownDate = ShownDate{today.year, today.month, today.day};
    return true;
}

// Calls --------------------------------------------------------------------------------------

void Polyphone::OnNewCall(std::int32_t direction, std::int32_t contactId)
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::OnNewCall");
    // A new call ends any dial tone and drops the digits collected before it.
    stopDialTone();
    clearDigits();
    Hid::OnNewCall(direction, contactId);
}

void Polyphone::OnCallRinging(const WChar* name)
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::OnCallRinging");
    // Hid updates its state first; the screen is then chosen from the call's direction.
    Hid::OnCallRinging(name);
    switch (currentCallDirection()) {
    case TelvarionApi::CallOutgoing:
        selectScreen(CallingScreen);
        setUserStatus(text(CallingText), false, false);
        // An empty name keeps whatever the name field already shows.
        if (!isEmpty(name))
            writeField(OtherPartyName, name);
        break;
    case TelvarionApi::CallIncoming:
        selectScreen(IncomingScreen);
        setUserStatus(text(IncomingCallText), false, false);
        break;
    // An unknown direction is logged, and the method returns without selecting NoScreen.
    default:
        log().error(CategoryPhone, "Polyphone, Unknown call direction when in ringing state");
        return;
    }
    selectScreen(NoScreen);
}

void Polyphone::OnCallOpened(const WChar* name)
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::OnCallOpened");
    selectScreen(InCallScreen);
    writeField(OtherPartyName, name);
    // Still ringing means the call was just answered. InCallScreen is selected, so this writes the
    // first duration, measured from the link's start time.
    if (currentCallState() == TelvarionApi::CallRinging)
        SetTime(true);
    setUserStatus(text(InCallText), false, true);
    selectScreen(NoScreen);
    // Hid is told only after the screen shows the open call.
    Hid::OnCallOpened(name);
}

void Polyphone::OnCallHold(const WChar* name)
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::OnCallHold");
    Hid::OnCallHold(name);
    selectScreen(InCallScreen);
    writeField(OtherPartyName, name);
    setUserStatus(text(OnHoldText), false, true);
    selectScreen(NoScreen);
}

void Polyphone::OnCallHoldByPeer(const WChar* name)
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::OnCallHoldByPeer");
    Hid::OnCallHoldByPeer(name);
    selectScreen(InCallScreen);
    writeField(OtherPartyName, name);
    setUserStatus(text(HeldByPeerText), false, true);
    selectScreen(NoScreen);
}

void Polyphone::OnCallClosed(const WChar* name)
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::OnCallClosed");
    // A closed call always ends mute.
    SetMuteState(false);
    // The hook state is reset only when the link counts exactly one call.
    const bool lastCall = link() != nullptr && link()->GetCallCount() == 1;
    if (lastCall)
        SetHookState(false);
    // A call that was open gets the call-ended screen with its final duration for
    // CallEndedSeconds. One that never opened goes straight to the home screen when it was the
    // last.
    if (currentCallState() == TelvarionApi::CallOpen) {
        selectScreen(CallEndedScreen);
        setUserStatus(text(CallEndedText), false, false);
        if (!isEmpty(name))
            writeField(OtherPartyName, name);
        SetTime(true);
        selectScreen(NoScreen);
        // RunTimedTasks counts this down once per second and then rebuilds the screen through
        // InitializeCallState.
        m_CallEndedCountdown = CallEndedSeconds;
    } else if (lastCall) {
        showHomeScreen();
    }
    Hid::OnCallClosed(name);
}

void Polyphone::OnActiveCallChanged()
{
    // The call-ended screen stays its seconds; the countdown shows the new state after.
    if (m_CallEndedCountdown > 0)
        return;
    CONNECTOR_TRACE(CategoryPhone, "Connector::Hid::OnActiveCallChanged");
    InitializeCallState();
}

void Polyphone::InitializeCallState()
{
    const std::int32_t state = currentCallState();
    log().information(CategoryPhone, "Polyphone, Connector::Polyphone::InitializeCallState, call state: %d", state);
    Hid::InitializeCallState();
    // Relies on the order of the call states: anything below CallRinging or above CallOnHoldByPeer
    // counts as no call and shows the home screen.
    if (state < TelvarionApi::CallRinging || state > TelvarionApi::CallOnHoldByPeer)
        showHomeScreen();
    // An open call gets its duration redrawn at once.
    if (state == TelvarionApi::CallOpen)
        SetTime(true);
}

void Polyphone::OnContactPresence(const WChar* presenceText, bool isLocalUser, std::uint32_t)
{
    // Presence changes of other contacts are not shown.
    if (isLocalUser)
        setUserStatus(presenceText, true, false);
}

void Polyphone::OnContactProperties(const WChar* name, std::int32_t contactId)
{
    // Contact id 0 stands for the local user; other contacts update the screen only when they are
    // the current call's party.
    if (contactId == 0 || (link() != nullptr && contactId == link()->GetCurrentCallContactId()))
        setUserName(name, contactId == 0);
}

void Polyphone::OnDeviceDetected()
{
    Hid::OnDeviceDetected();
    // Timed tasks then wait for the next change of second after the device appears.
    m_LastTimedRun = m_Clock.localTime();
}

void Polyphone::OnExit()
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::OnExit");
    // Blanks every field from LocalUserName through OtherPartyNumber, relying on their order,
    // before Hid leaves.
    for (int field = LocalUserName; field <= OtherPartyNumber; ++field)
        writeField(field, u"");
    Hid::OnExit();
}

// Keys and handset -------------------------------------------------------------------------

void Polyphone::noteKeyTime()
{
    const std::uint32_t now = m_Clock.tickCount();
    // Tick 0 is mapped to 1, so a key pressed at tick 0 still starts the hot-dial wait.
    m_LastKeyTime = now != 0 ? now : 1; // 0 means no key
}

void Polyphone::clearDigits()
{
    m_Digits[0] = 0;
    m_DigitCount = 0;
    m_LastKeyTime = 0;
}

void Polyphone::appendDigit(WChar digit)
{
    // Any key silences the dial tone, even one ignored because MaxDigits digits are already held.
    stopDialTone();
    if (m_DigitCount >= MaxDigits)
        return;
    // Kept null-terminated after each digit, so m_Digits can be passed as a string to the display,
    // the log and MakeCall.
    m_Digits[m_DigitCount++] = digit;
    m_Digits[m_DigitCount] = 0;
    showDialScreen();
}

void Polyphone::dial()
{
    // The number is saved before the call is placed, whether or not a link exists.
    StoreLastDialedNumber(m_Digits);
    if (link() != nullptr)
        link()->MakeCall(m_Digits);
    // A number is dialled once: only a further key may start the hot-dial wait again.
    m_LastKeyTime = 0;
}

void Polyphone::HandleDeviceKeyPress(std::uint8_t keyIndex, bool speedDial)
{
    if (keyIndex >= KeyCount) {
        log().error(CategoryPhone, "Polyphone, Connector::Polyphone::HandleDeviceKeyPress, Too large key code: %u",
                    unsigned(keyIndex));
        return;
    }
    log().information(CategoryPhone, "Polyphone, Connector::Polyphone::HandleDeviceKeyPress, %s pressed", KeyLogNames[keyIndex]);
    const char key = KeyCharacters[keyIndex];
    if (!hasCurrentCall()) {
        // A speed-dial press of 0 turns the last digit into '+' (digits "0049" become "004+"), or
        // starts the number with '+'. A speed-dial press of 1 calls voicemail, and of any other
        // key only notes the key time.
        if (speedDial) {
            if (key == '0') {
                if (m_DigitCount > 0) {
                    m_Digits[m_DigitCount - 1] = u'+';
                    showDialScreen();
                } else {
                    appendDigit(u'+');
                }
            } else if (key == '1' && link() != nullptr) {
                link()->CallToVoiceMail();
            }
        } else if (key == '#' && m_DigitCount > 0) {
            dial();
            return;
        } else {
            appendDigit(static_cast<WChar>(key));
        }
    } else if (currentCallState() == TelvarionApi::CallOpen && link() != nullptr) {
        link()->SendDTMF(key);
    }
    // Each handled key restarts the hot-dial wait.
    noteKeyTime();
}

void Polyphone::HandleProgButton(bool pressed)
{
    log().information(CategoryPhone, "Polyphone, Connector::Polyphone::HandleProgButton, Prog button %s", pressedText(pressed));
    // Only the press acts; the release is just logged.
    if (!pressed)
        return;
    Hid::HandleProgButton(pressed);
    if (!hasCurrentCall()) {
        // Acts as a backspace on the collected digits.
        if (m_DigitCount > 0)
            m_Digits[--m_DigitCount] = 0;
        showDialScreen();
        // With the last digit gone and the handset on hook, the home screen returns; off hook, the
        // empty dial screen stays.
        if (m_DigitCount == 0 && !hookOff())
            showHomeScreen();
    }
    noteKeyTime();
}

void Polyphone::HandleHoldSwitch(bool pressed)
{
    log().information(CategoryPhone, "Connector::Polyphone::HandleHoldSwitch: Hold button %s", pressedText(pressed));
    if (!pressed || link() == nullptr)
        return;
    // The switch toggles hold against what the phone shows; putting the call on hold while another
    // rings also answers that call.
    const bool holdWasOff = !holdShown();
    link()->SetHold(holdWasOff);
    if (holdWasOff && link()->GetCallCountInState(TelvarionApi::CallRinging) > 0)
        link()->AnswerCall();
}

void Polyphone::HandleHookOffSwitch()
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::HandleHookOffSwitch");
    // Read before Hid's handler runs, so the choice below rests on whether a call existed when the
    // handset was lifted.
    const bool hadCall = hasCurrentCall();
    Hid::HandleHookOffSwitch();
    if (hadCall)
        return;
    // Digits entered on hook are dialled as soon as the handset is lifted; otherwise the dial
    // screen and dial tone wait for keys.
    if (m_DigitCount > 0) {
        log().information(CategoryPhone, "Polyphone, Connector::Polyphone::HandleHookOffSwitch, HookSwitch OFFHOOK, make a call to %ws",
                          m_Digits);
        dial();
    } else {
        showDialScreen();
        startDialTone();
    }
}

void Polyphone::HandleHookOnSwitch()
{
    CONNECTOR_TRACE(CategoryPhone, "Connector::Polyphone::HandleHookOnSwitch");
    stopDialTone();
    // Read before Hid's handler, as when lifting.
    const bool hadCall = hasCurrentCall();
    Hid::HandleHookOnSwitch();
    if (hadCall)
        return;
    // Hanging up without a call drops any collected digits.
    clearDigits();
    // The call-ended screen keeps its countdown; the home screen is redrawn only from other
    // screens.
    if (m_CurrentScreen != HomeScreen && m_CurrentScreen != CallEndedScreen)
        showHomeScreen();
}

bool Polyphone::RunTimedTasks()
{
    const Platform::LocalTime now = m_Clock.localTime();
    // Only the seconds field is compared, so the tasks run at most once per change of second.
    if (now.second == m_LastTimedRun.second)
        return false;

    SetCurrentDate(false);
    SetTime(false);

    // When the countdown reaches zero, the screen is rebuilt from the current call state, which
    // OnActiveCallChanged skipped meanwhile.
    if (m_CallEndedCountdown > 0 && --m_CallEndedCountdown == 0)
        InitializeCallState();

    // Unsigned subtraction keeps the elapsed time right across a tick wrap: a key at 0xFFFFFF00
    // with the clock now at 0x100 gives 512 ms.
    const std::uint32_t elapsed = m_Clock.tickCount() - m_LastKeyTime;
    // Hot dial needs all of these: no call, a key since the last dial, collected digits, the
    // handset off hook, and more than HotDialTimeoutMs since the last key.
    if (!hasCurrentCall() && m_LastKeyTime != 0 && m_DigitCount > 0 && hookOff() && elapsed > HotDialTimeoutMs) {
        log().information(CategoryPhone,
                          "Polyphone, Connector::Polyphone::RunTimedTasks, Hot dial timeout (%u ms) elapsed, initiating a call "
                          "to %ws",
                          unsigned(HotDialTimeoutMs), m_Digits);
        dial();
        // The hook state is set after the hot dial, the counterpart of the SetHookState(false) in
        // OnCallClosed.
        SetHookState(true);
    }
    // Updated only when the tasks actually ran.
    m_LastTimedRun = now;
    return true;
}

// Last dialled number and dial tone --------------------------------------------------------

bool Polyphone::StoreLastDialedNumber(const WChar* digits)
{
    return m_LastDialedNumber.store(digits);
}

// Returns the file object's buffer, which the next load overwrites, or null when nothing dialable
// is stored.
const WChar* Polyphone::GetLastDialedNumber()
{
    return m_LastDialedNumber.load();
}

void Polyphone::startDialTone()
{
    // Before Initialize there is no player, and the tone is skipped.
    if (m_Player)
        m_Player->StartPlaying(DialToneSound);
}

void Polyphone::stopDialTone()
{
    if (m_Player)
        m_Player->StopPlaying();
}

} // namespace Connector
