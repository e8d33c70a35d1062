/*
 * Drives one opened HID interface of a phone. Initialize opens a second handle for overlapped
 * reads, rejects over-long reports, then builds one control object per button or value usage from
 * the preparsed data. Those controls are kept in an owning list and in an index by report type and
 * report ID. ProcessInput drains completed reads and decodes each report page by page, calling the
 * owning IController only for buttons whose state changed. Indicator setters change one output
 * control and send its whole report: output reports go through a write queue with at most one
 * write in flight, and feature reports are set directly. Initialize must succeed before any of
 * this, and Close releases everything.
 */
#include "telvarion_hid/hid_communication.h"

#include "telvarion_hid/hid_status.h"

#include "telvarion_headphones/logger.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace Connector {

namespace {

using HidPlatform::ReportType;
namespace Error = HidPlatform::Error;

// Pairs a UsageManager index with the IController member to call with the button's new value; a
// null handler, as for SpeedDial, still has its state tracked in DecodePage but triggers no call.
struct HandledButton
{
    int index;
    void (IController::*handler)(bool);
};

// The input buttons a channel decodes, in the order it decodes them.
const HandledButton HandledButtons[] = {
    {UsageManager::HookSwitch, &IController::HandleHookSwitch},
    {UsageManager::Flash, &IController::HandleHoldSwitch},
    {UsageManager::Redial, &IController::HandleRedial},
    {UsageManager::SpeedDial, nullptr},
    {UsageManager::PhoneMute, &IController::HandleMuteSwitch},
    {UsageManager::VoiceMail, &IController::HandleVoiceMail},
    {UsageManager::ProgrammableButton, &IController::HandleProgButton},
    {UsageManager::VolumeUp, &IController::HandleVolumeUp},
    {UsageManager::VolumeDown, &IController::HandleVolumeDown},
};

// Any report type other than Input or Output is named as feature, in both this helper and
// typeTitle.
const char* typeWord(ReportType type)
{
    switch (type) {
    case ReportType::Input: return "input";
    case ReportType::Output: return "output";
    default: return "feature";
    }
}

const char* typeTitle(ReportType type)
{
    switch (type) {
    case ReportType::Input: return "Input";
    case ReportType::Output: return "Output";
    default: return "Feature";
    }
}

const char* yesNo(bool value)
{
    return value ? "true" : "false";
}

bool contains(const std::vector<std::uint16_t>& usages, std::uint16_t usage)
{
    return std::find(usages.begin(), usages.end(), usage) != usages.end();
}

} // namespace

// Only references are stored, so the owner and the backend must outlive the channel.
HidCommunication::HidCommunication(IController& owner, HidPlatform::Backend& backend)
    : m_Owner(owner), m_Backend(backend)
{
}

HidCommunication::~HidCommunication()
{
    // Close() is virtual; a derived channel has already gone, so this closes what is ours.
    HidCommunication::Close();
}

// Opens a second handle on the same path for reads, kept apart from the write handle. Failure
// returns false, but an AccessDenied error is not logged as an error, unlike other errors.
bool HidCommunication::PrepareForOverlappedTransfer(const std::string& path)
{
    std::uint32_t error = Error::None;
    m_ReadHandle = m_Backend.open(path, error);
    if (!m_ReadHandle) {
        if (error != Error::AccessDenied)
            Logger::instance().error(CategoryHidChannel,
                                     "Hid, Connector::HidCommunication::PrepareForOverlappedTransfer, Failed to open HID "
                                     "device for overlapped communication. Error %d (%s)",
                                     int(error), HidPlatform::errorText(error));
        return false;
    }
    Logger::instance().debug(CategoryHidChannel, "Hid, Connector::HidCommunication::PrepareForOverlappedTransfer, "
                                                 "Preparing overlapped data transfer succeeded.");
    return true;
}

// Fails without changing members if either handle argument is null or the read handle cannot be
// opened; a rejected writeHandle is destroyed with the by-value argument on return.
bool HidCommunication::Initialize(std::unique_ptr<HidPlatform::Device> writeHandle,
                                  std::shared_ptr<const HidPlatform::PreparsedData> preparsedData,
                                  const HidPlatform::Capabilities& capabilities,
                                  const HidPlatform::Attributes& attributes, const std::string& path,
                                  const std::string& name)
{
    Logger& log = Logger::instance();
    if (!writeHandle || !preparsedData || !PrepareForOverlappedTransfer(path))
        return false;
    log.information(CategoryHidChannel, "Hid, Connector::HidCommunication::Initialize, usage page: 0x%04x",
                    capabilities.usagePage);

    const std::pair<ReportType, std::uint16_t> lengths[] = {{ReportType::Output, capabilities.outputReportByteLength},
                                                            {ReportType::Input, capabilities.inputReportByteLength},
                                                            {ReportType::Feature, capabilities.featureReportByteLength}};
    // Rejects the interface if any of the three report lengths exceeds MaxReportLength, closing
    // the read handle opened above so that a false return leaves nothing open.
    for (const auto& length : lengths)
        if (length.second > MaxReportLength) {
            log.warning(CategoryHidChannel,
                        "Hid, Connector::HidCommunication::Initialize, The byte length of %s reports (%d) of this "
                        "device is larger than our maximum allowed length (%d). Therefore ignoring this device.",
                        typeWord(length.first), int(length.second), int(MaxReportLength));
            m_ReadHandle.reset();
            return false;
        }

    // Clears what an earlier Initialize on this object left behind, so controls and queued reports
    // are not duplicated.
    m_WriteQueue.clear();
    m_Controls.clear();
    m_ControlsByReport.clear();
    m_Flags = 0;
    m_WriteHandle = std::move(writeHandle);
    m_PreparsedData = std::move(preparsedData);
    m_Path = path;
    m_Capabilities = capabilities;
    m_Attributes = attributes;

    // The usage manager must exist before BuildControls and ComputeHandledPages, both of which
    // look usages up in it; the labels need m_Path, which is set just above.
    m_UsageManager = CreateUsageManager();
    BuildControls(ReportType::Input);
    BuildControls(ReportType::Output);
    BuildControls(ReportType::Feature);
    m_IncomingLabel = Label("<--", name);
    m_OutgoingLabel = Label("-->", name);
    ComputeHandledPages();
    return true;
}

// With a name, takes the path text after the first 'l' up to the next '#': path "xl12#a" with name
// "Phone" gives "Connector <-- Phone (12)". With no 'l', the brackets are empty. Without a name,
// takes the text between the first two '#': "a#b#c" gives "Connector --> b", and a path with no
// '#' gives only the prefix.
std::string HidCommunication::Label(const char* arrow, const std::string& name) const
{
    std::string label = std::string("Connector ") + arrow + " ";
    if (!name.empty()) {
        const std::size_t l = m_Path.find('l');
        const std::size_t from = l == std::string::npos ? m_Path.size() : l + 1;
        const std::size_t to = std::min(m_Path.find('#', from), m_Path.size());
        return label + name + " (" + m_Path.substr(from, to - from) + ")";
    }
    const std::size_t first = m_Path.find('#');
    if (first == std::string::npos)
        return label;
    const std::size_t second = std::min(m_Path.find('#', first + 1), m_Path.size());
    return label + m_Path.substr(first + 1, second - first - 1);
}

// Creates one control per usage in every caps range, so a button range 1..3 yields three
// HidButtons. A failed enumeration is logged and the loop continues with whatever list it got.
void HidCommunication::BuildControls(ReportType type)
{
    Logger& log = Logger::instance();
    const std::uint16_t length = m_PreparsedData->reportByteLength(type);

    std::vector<HidPlatform::ButtonCaps> buttons;
    if (m_PreparsedData->getButtonCaps(type, buttons) != HidPlatform::Status::Success)
        log.error(CategoryHidData, "Cannot enumerate buttons. Preparsed data must be invalid.");
    log.tick(CategoryHidData, "%s button capabilities: %u piece(s) (%s report length: %u bytes)", typeTitle(type),
             unsigned(buttons.size()), typeWord(type), unsigned(length));
    for (const HidPlatform::ButtonCaps& caps : buttons)
        for (std::uint32_t usage = caps.usageMin; usage <= caps.usageMax; ++usage) {
            const UsageDescriptor descriptor{type, std::uint16_t(usage), caps.usagePage,
                                             m_UsageManager->findName(type, std::uint16_t(usage), caps.usagePage)};
            auto control = std::make_unique<HidButton>(m_PreparsedData, length, descriptor, caps.reportId,
                                                       caps.isAbsolute, caps.isAlias);
            control->logDescription();
            // The index stores raw pointers to the control owned by m_Controls; they stay valid
            // only while m_Controls keeps the objects.
            m_ControlsByReport[{type, caps.reportId}].push_back(control.get());
            m_Controls.push_back(std::move(control));
        }
    log.tick(CategoryHidData, "End of %s button capabilities", typeWord(type));

    std::vector<HidPlatform::ValueCaps> values;
    if (m_PreparsedData->getValueCaps(type, values) != HidPlatform::Status::Success)
        log.error(CategoryHidData, "Cannot enumerate values. Preparsed data must be invalid.");
    log.tick(CategoryHidData, "%s value capabilities: %u piece(s) (%s report length: %u bytes)", typeTitle(type),
             unsigned(values.size()), typeWord(type), unsigned(length));
    for (const HidPlatform::ValueCaps& caps : values)
        for (std::uint32_t usage = caps.usageMin; usage <= caps.usageMax; ++usage) {
            const UsageDescriptor descriptor{type, std::uint16_t(usage), caps.usagePage,
                                             m_UsageManager->findName(type, std::uint16_t(usage), caps.usagePage)};
            auto control = std::make_unique<HidValue>(m_PreparsedData, length, descriptor, caps.reportId,
                                                      caps.isAbsolute, caps.isAlias, caps.bitSize, caps.reportCount);
            control->logDescription();
            m_ControlsByReport[{type, caps.reportId}].push_back(control.get());
            m_Controls.push_back(std::move(control));
        }
    log.tick(CategoryHidData, "End of %s value capabilities", typeWord(type));
}

// Per channel, not per process: two channels of one phone may use different usage tables.
void HidCommunication::ComputeHandledPages()
{
    // Collects each handled button's usage page once and sorts the list, so each page is decoded
    // once per report, in ascending order: pages 0x0C, 0x0B, 0x0C become {0x0B, 0x0C}.
    m_HandledPages.clear();
    for (const HandledButton& button : HandledButtons) {
        const std::uint16_t page = m_UsageManager->getUsage(button.index).usagePage;
        if (!contains(m_HandledPages, page))
            m_HandledPages.push_back(page);
    }
    std::sort(m_HandledPages.begin(), m_HandledPages.end());
}

std::unique_ptr<UsageManager> HidCommunication::CreateUsageManager() const
{
    return std::make_unique<UsageManager>();
}

// The index of raw pointers is cleared before the controls it points to. A second call finds
// everything already empty.
void HidCommunication::Close()
{
    m_ReadHandle.reset();
    m_WriteHandle.reset();
    m_PreparsedData.reset();
    m_Path.clear();
    m_ControlsByReport.clear();
    m_Controls.clear();
    m_UsageManager.reset();
    m_WriteQueue.clear();
    m_Flags = 0;
}

// Returns null before Initialize or after Close, which both leave no usage manager. It also
// returns null when the index's usage belongs to another report type, or when no control of that
// class matches. Otherwise it gives the first match in build order.
template <typename Control>
Control* HidCommunication::findControl(ReportType type, int index) const
{
    if (!m_UsageManager)
        return nullptr;
    const UsageDescriptor& wanted = m_UsageManager->getUsage(index);
    if (wanted.reportType != type)
        return nullptr;
    for (const auto& control : m_Controls)
        if (control->usage() == wanted)
            if (auto* found = dynamic_cast<Control*>(control.get()))
                return found;
    return nullptr;
}

HidButton* HidCommunication::findButton(ReportType type, int index) const
{
    return findControl<HidButton>(type, index);
}

HidValue* HidCommunication::findValue(ReportType type, int index) const
{
    return findControl<HidValue>(type, index);
}

// Formatting is skipped when the logger would drop the line, and at most MaxReportLength bytes are
// printed; a longer length only adds a note. Each byte takes 5 characters plus the terminator, so
// hex[8] is enough.
void HidCommunication::Dump(int level, std::uint32_t category, const char* label, const std::uint8_t* data,
                            std::size_t length) const
{
    Logger& log = Logger::instance();
    if (!log.passes(level, category))
        return;
    const bool cut = length > MaxReportLength;
    std::string text;
    char hex[8];
    for (std::size_t i = 0; i < length && i < MaxReportLength; ++i) {
        std::snprintf(hex, sizeof hex, "0x%02x ", data[i]);
        text += hex;
    }
    log.write(level, category, "Hid, %s%s: %s", label, cut ? " (data may not be absolutely correct)" : "",
              text.c_str());
}

// Returns the length of a finished report, or 0 when nothing is ready or something failed. Only
// one read is ever outstanding: while ReadPending is set, the read is polled instead of starting
// another one. Each failure sets m_ReadFailed, and a disconnect also tells the owner through
// DeviceLost.
std::size_t HidCommunication::ReadReport()
{
    Logger& log = Logger::instance();
    const std::size_t length = m_Capabilities.inputReportByteLength;
    if (length == 0 || !m_ReadHandle)
        return 0;
    if (m_Flags & ReadPending) {
        const HidPlatform::IoResult result = m_ReadHandle->pollRead();
        if (result.error == Error::IoIncomplete)
            return 0;
        m_Flags &= std::uint8_t(~ReadPending);
        if (result.error == Error::None)
            return result.bytes;
        log.warning(CategoryHidChannel, "Hid, Connector::HidCommunication::ReadReport, Failed to get overlapped result "
                                        "of a read report operation. Error %d (%s)",
                    int(result.error), HidPlatform::errorText(result.error));
        m_ReadFailed = true;
        if (result.error == Error::DeviceNotConnected)
            m_Owner.DeviceLost();
        return 0;
    }

    // Zeroed before each read so stale bytes of an earlier report cannot reach the decoder.
    m_InputBuffer.fill(0);
    const HidPlatform::IoResult result = m_ReadHandle->startRead(m_InputBuffer.data(), length);
    if (result.error == Error::None)
        return result.bytes;
    // The read was queued by the platform; the next call polls it instead of starting another one.
    if (result.error == Error::IoPending) {
        m_Flags |= ReadPending;
        return 0;
    }
    m_ReadFailed = true;
    if (result.error == Error::DeviceNotConnected) {
        m_Owner.DeviceLost();
        return 0;
    }
    log.warning(CategoryHidChannel,
                "Hid, Connector::HidCommunication::ReadReport, Failed to read report from the device. Error %d (%s)",
                int(result.error), HidPlatform::errorText(result.error));
    log.warning(CategoryHidChannel, "Hid, Connector::HidCommunication::ReadReport, Number of bytes read: %u",
                unsigned(result.bytes));
    Dump(LogWarn, CategoryHidChannel, "Current contents of the input buffer:", m_InputBuffer.data(), length);
    // Even after an error, a read that delivered a full input report's length of bytes is handed
    // on for decoding.
    return result.bytes == length ? result.bytes : 0;
}

// Decodes reports until ReadReport returns 0, which happens when a read is pending, failed or the
// report length is 0. The failure flag is reset first, so the result covers this pass only.
bool HidCommunication::ProcessInput()
{
    m_ReadFailed = false;
    while (const std::size_t length = ReadReport())
        DecodeInputReport(m_InputBuffer.data(), length);
    return !m_ReadFailed;
}

// Fills usages with the page's usages found in the report, which DecodePage treats as the buttons
// that are down. ok is true only when that read succeeded, and callers skip the page otherwise.
void HidCommunication::GetButtonReport(std::uint16_t usagePage, const std::uint8_t* report, std::size_t length,
                                       std::vector<std::uint16_t>& usages, bool& ok) const
{
    usages.clear();
    ok = false;
    // No button of this page on this interface: nothing to decode, not a fault.
    if (m_PreparsedData->maxUsageListLength(ReportType::Input, usagePage) == 0)
        return;
    const std::uint32_t status = m_PreparsedData->getUsages(ReportType::Input, usagePage, usages, report, length);
    if (status == HidPlatform::Status::IncompatibleReportId) {
        // The page lives in another report of this interface; this report says nothing of it.
        HidStatus::log(LogDebug, "Connector::HidCommunication::GetButtonReport", status, 0, usagePage);
        return;
    }
    if (status != HidPlatform::Status::Success) {
        HidStatus::log(LogWarn, "Connector::HidCommunication::GetButtonReport", status, 0, usagePage);
        return;
    }
    ok = true;
}

void HidCommunication::LogTelephonyInput(const std::vector<std::uint16_t>& usages) const
{
    auto pressed = [&](int index) { return yesNo(contains(usages, m_UsageManager->getUsage(index).usage)); };
    Logger::instance().debug(CategoryHidReports,
                             "Hid, Input: hook: %s, flash: %s, redial: %s, speed: %s, mute: %s, prog: %s, line: %s, "
                             "speaker phone: %s, line busy tone: %s",
                             pressed(UsageManager::HookSwitch), pressed(UsageManager::Flash),
                             pressed(UsageManager::Redial), pressed(UsageManager::SpeedDial),
                             pressed(UsageManager::PhoneMute), pressed(UsageManager::ProgrammableButton),
                             pressed(UsageManager::Line), pressed(UsageManager::SpeakerPhone),
                             pressed(UsageManager::LineBusyTone));
}

// Dumps the raw report, then hands every handled page this report carries to DecodePage, after
// logging its usages.
void HidCommunication::DecodeInputReport(const std::uint8_t* report, std::size_t length)
{
    Dump(LogDebug, CategoryHidReports, m_IncomingLabel.c_str(), report, length);
    // A zero from the page-0 list-length query ends decoding before any page is looked at.
    if (m_PreparsedData->maxUsageListLength(ReportType::Input, 0) == 0) {
        // An interface with value inputs only sends such reports all the time: not a warning.
        Logger::instance().debug(CategoryHidChannel,
                                 "Hid, Connector::HidCommunication::GetButtonReport, Failed to get maximum usage list "
                                 "length. Either the preparsed data or report type is probably invalid.");
        return;
    }
    // The hook switch's page gets the fixed telephony summary; every other page lists its usages
    // by name.
    const std::uint16_t telephonyPage = m_UsageManager->getUsage(UsageManager::HookSwitch).usagePage;
    std::vector<std::uint16_t> usages;
    for (const std::uint16_t page : m_HandledPages) {
        bool ok = false;
        GetButtonReport(page, report, length, usages, ok);
        if (!ok)
            continue; // a page this report does not carry keeps its buttons as they are
        if (page == telephonyPage) {
            LogTelephonyInput(usages);
        } else {
            Logger& log = Logger::instance();
            log.debug(CategoryHidReports, "Hid, Incoming data contains the following button usages on usage page 0x%02x:",
                      page);
            for (const std::uint16_t usage : usages) {
                const char* name = m_UsageManager->findName(ReportType::Input, usage, page);
                log.debug(CategoryHidReports, "Hid, 0x%04x=%s", usage, name ? name : "");
            }
            log.debug(CategoryHidReports, "Hid, End of incoming button usages on usage page 0x%02x", page);
        }
        DecodePage(page, usages);
    }
}

// For each handled button on this page, sets its state from whether its usage is in the list, and
// calls the handler with getValue() only when isChanged() reports a change. An unchanged report
// therefore causes no calls.
void HidCommunication::DecodePage(std::uint16_t usagePage, const std::vector<std::uint16_t>& usages)
{
    for (const HandledButton& handled : HandledButtons) {
        if (m_UsageManager->getUsage(handled.index).usagePage != usagePage)
            continue;
        HidButton* button = findButton(ReportType::Input, handled.index);
        if (!button)
            continue;
        button->setState(contains(usages, button->usage().usage));
        if (!button->isChanged())
            continue;
        const bool value = button->getValue();
        if (handled.handler)
            (m_Owner.*handled.handler)(value);
    }

    // The keypad lives on the keys' own page only; other pages reuse the same numbers for
    // other controls. A key counts once, when it goes down.
    if (m_UsageManager->getUsage(UsageManager::FirstKey).usagePage != usagePage)
        return;
    // Every key press carries whether SpeedDial is also down in this same report. The key number
    // passed is the offset from FirstKey, so the third key gives 2.
    const bool speedDial = contains(usages, m_UsageManager->getUsage(UsageManager::SpeedDial).usage);
    for (int index = UsageManager::FirstKey; index <= UsageManager::LastKey; ++index) {
        HidButton* key = findButton(ReportType::Input, index);
        if (key && key->setState(contains(usages, key->usage().usage)))
            m_Owner.HandleDeviceKeyPress(std::uint8_t(index - UsageManager::FirstKey), speedDial);
    }
}

// Fills the report from every control sharing this control's report type and ID, so one indicator
// send also carries the current values of its siblings. It fails if there is no such report or if
// any member cannot write itself.
bool HidCommunication::BuildReport(const HidControl& control, Report& report) const
{
    report.fill(0);
    const auto entry = m_ControlsByReport.find({control.usage().reportType, control.reportId()});
    if (entry == m_ControlsByReport.end())
        return false;
    for (const HidControl* member : entry->second)
        if (!member->writeIntoReport(report.data()))
            return false;
    return true;
}

bool HidCommunication::SendReport(const HidControl& control)
{
    Report report;
    if (!BuildReport(control, report))
        return false;
    // Feature reports are set at once, while every other type goes through the output write queue.
    return control.usage().reportType == ReportType::Feature ? WriteFeature(report) : QueueReport(report);
}

// Returns false when the device has no such indicator or the send fails. After a successful send,
// the matching input button, if syncIndex names one, takes the same value, so the device echoing
// that state in its next report is not decoded as a new press.
bool HidCommunication::SendIndicator(int outputIndex, bool on, int syncIndex, const char* operation,
                                     const char* flagName)
{
    HidButton* indicator = findButton(ReportType::Output, outputIndex);
    if (!indicator)
        return false;
    Logger::instance().debug(CategoryHidChannel, "Hid, Connector::HidCommunication::%s, Sending %s with %s=%d",
                             operation, indicator->usage().name ? indicator->usage().name : "", flagName, int(on));
    indicator->setValue(on);
    if (!SendReport(*indicator))
        return false;
    if (syncIndex >= 0)
        if (HidButton* input = findButton(ReportType::Input, syncIndex))
            input->setValue(on);
    return true;
}

bool HidCommunication::SetHookState(bool offHook)
{
    Logger::instance().debug(CategoryHidChannel, "Hid, Connector::HidCommunication::SetHookState, hook off: %s",
                             yesNo(offHook));
    return SendIndicator(UsageManager::OffHookLed, offHook, UsageManager::HookSwitch, "SetHookState", "bHookOff");
}

bool HidCommunication::SetHoldState(bool on)
{
    // The hold key is a push button: the phone reports it down only while pressed. Kept down
    // in step with the lamp, the next press would read as no change, and a held call could
    // not be taken back from the phone.
    return SendIndicator(UsageManager::HoldLed, on, -1, "SetHoldState", "bHold");
}

bool HidCommunication::SetMuteState(bool on)
{
    // Prefers the microphone lamp when the interface has one, otherwise uses the mute lamp; the
    // phone-mute input is synced either way.
    const int indicator = findButton(ReportType::Output, UsageManager::MicrophoneLed) ? UsageManager::MicrophoneLed
                                                                                       : UsageManager::MuteLed;
    return SendIndicator(indicator, on, UsageManager::PhoneMute, "SetMuteState", "bMute");
}

bool HidCommunication::SetRinging(bool on)
{
    // Prefers the ringer output over the ring lamp; no input is synced, as -1 tells SendIndicator.
    const int indicator = findButton(ReportType::Output, UsageManager::Ringer) ? UsageManager::Ringer
                                                                                : UsageManager::RingLed;
    return SendIndicator(indicator, on, -1, "SetRinging", "bRinging");
}

bool HidCommunication::SetVoiceMailState(bool)
{
    return true;
}

// An interface without an online lamp counts as success; the parameter is ignored.
bool HidCommunication::InitializeDeviceDisplay(std::uint16_t)
{
    HidButton* online = findButton(ReportType::Output, UsageManager::OnlineLed);
    if (!online)
        return true;
    Logger::instance().debug(CategoryHidChannel,
                             "Hid, Connector::HidCommunication::InitializeDeviceDisplay, Sending %s with true",
                             online->usage().name ? online->usage().name : "");
    online->setValue(true);
    return SendReport(*online);
}

// Appends the report and tries to write at once, so the result reflects this attempt to start or
// finish a write.
bool HidCommunication::QueueReport(const Report& report)
{
    if (!m_WriteHandle)
        return false;
    Dump(LogTick, CategoryHidData, "Queuing data to be written", report.data(), m_Capabilities.outputReportByteLength);
    m_WriteQueue.push_back(report);
    return DoWrites();
}

bool HidCommunication::PerformQueuedWrites()
{
    return DoWrites();
}

// Starts the front report only when no write is in flight, then polls up to 10 times with 10 ms
// sleeps, so one call blocks about 100 ms at most. A write still pending, and any reports behind
// it, wait for a later call to PerformQueuedWrites. If a write cannot be started, that report is
// dropped and the owner is told the device is lost.
bool HidCommunication::DoWrites()
{
    if (!m_WriteHandle)
        return false;
    bool result = true;
    if (!(m_Flags & WritePending) && !m_WriteQueue.empty()) {
        m_WriteBuffer = m_WriteQueue.front();
        m_WriteQueue.pop_front();
        const std::size_t length = m_Capabilities.outputReportByteLength;
        Dump(LogDebug, CategoryHidReports, m_OutgoingLabel.c_str(), m_WriteBuffer.data(), length);
        const HidPlatform::IoResult started = m_WriteHandle->startWrite(m_WriteBuffer.data(), length);
        if (started.error == Error::None || started.error == Error::IoPending) {
            m_Flags |= WritePending;
        } else {
            Logger::instance().error(CategoryHidChannel,
                                     "Hid, Connector::HidCommunication::DoWrites, Failed to write data to the HID "
                                     "device. Error %d (%s)",
                                     int(started.error), HidPlatform::errorText(started.error));
            m_WriteBuffer.fill(0);
            m_Owner.DeviceLost();
            result = false;
        }
    }
    // A write may take a moment; wait a little for it, never long.
    for (int attempt = 0; attempt < 10 && (m_Flags & WritePending); ++attempt)
        if (!HandlePendingWriteOperation() && (m_Flags & WritePending))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return result;
}

// Expects m_WriteHandle to be set, as DoWrites checks. Returns false while the write is still
// running and also when it failed; only a failure clears WritePending, which stops the polling
// loop in DoWrites.
bool HidCommunication::HandlePendingWriteOperation()
{
    Logger& log = Logger::instance();
    const HidPlatform::IoResult result = m_WriteHandle->pollWrite();
    if (result.error == Error::IoIncomplete)
        return false;
    m_Flags &= std::uint8_t(~WritePending);
    if (result.error == Error::None) {
        log.tick(CategoryHidChannel, "Hid, Connector::HidCommunication::HandlePendingWriteOperation: Number of bytes "
                                     "written: %d",
                 int(result.bytes));
        Dump(LogTick, CategoryHidData, "Written data", m_WriteBuffer.data(), result.bytes);
        m_WriteBuffer.fill(0);
        return true;
    }
    log.error(CategoryHidChannel, "Hid, Connector::HidCommunication::HandlePendingWriteOperation, Failed to get "
                                  "overlapped result of a write report operation. Error %d (%s)",
              int(result.error), HidPlatform::errorText(result.error));
    m_WriteBuffer.fill(0);
    return false;
}

// Sets the feature report at once, outside the write queue and its pending-write state, using the
// feature report length.
bool HidCommunication::WriteFeature(const Report& report)
{
    if (!m_WriteHandle)
        return false;
    const std::uint32_t error = m_WriteHandle->setFeature(report.data(), m_Capabilities.featureReportByteLength);
    if (error != Error::None) {
        Logger::instance().error(CategoryHidChannel,
                                 "Hid, Connector::HidCommunication::WriteFeature, Failed to set HID device feature.");
        return false;
    }
    return true;
}

} // namespace Connector
