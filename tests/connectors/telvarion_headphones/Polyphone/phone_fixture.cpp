/*
 * Builds the HID report descriptor and input reports of a simulated desk phone, and decodes the
 * output reports the program writes back into a Display. descriptor lays each report out bit by
 * bit through DescriptorWriter. inputReport and Display::apply use the same bit positions, with
 * bit 0 the lowest bit of the byte after the report id. Display keeps state across reports: report
 * 5 selects a field and report 7 fills it in chunks, so a text reaches its field only when its
 * last chunk arrives.
 */
#include "phone_fixture.h"

#include <initializer_list>

namespace PhoneFixture {

namespace {

// Appends short HID items, each a prefix byte naming the item type and its data size, then the
// data bytes, low byte first.
class DescriptorWriter
{
public:
    explicit DescriptorWriter(bool vendorPages)
        : m_VendorPages(vendorPages)
    {
    }

    DescriptorWriter& item(std::uint8_t prefix, std::initializer_list<std::uint8_t> data)
    {
        m_Bytes.push_back(prefix);
        m_Bytes.insert(m_Bytes.end(), data);
        return *this;
    }
    // On a vendor-page phone every page moves to its vendor twin.
    DescriptorWriter& page(std::uint16_t page)
    {
        // Example: page 0x0B becomes 0xFF0B, written as 06 0B FF. 0xFF99 gets its own twin 0xFFA9,
        // since OR-ing it with 0xFF00 would leave it unchanged.
        if (m_VendorPages)
            page = page == 0xFF99 ? 0xFFA9 : static_cast<std::uint16_t>(0xFF00 | page);
        // Pages above 0xFF need the two-byte Usage Page item (0x06); the others fit the one-byte
        // form (0x05).
        return page > 0xFF ? item(0x06, {lo(page), hi(page)}) : item(0x05, {lo(page)});
    }
    DescriptorWriter& usage(std::uint16_t usage)
    {
        return usage > 0xFF ? item(0x0A, {lo(usage), hi(usage)}) : item(0x09, {lo(usage)});
    }
    DescriptorWriter& usages(std::uint8_t min, std::uint8_t max) { return item(0x19, {min}).item(0x29, {max}); }
    // HID logical values are signed, so a max above 127 such as 255 would read as -1 in one byte
    // and takes the two-byte form. The min is always one byte, so -1 goes out as 0xFF.
    DescriptorWriter& logical(std::int16_t min, std::int16_t max)
    {
        item(0x15, {static_cast<std::uint8_t>(min)});
        return max > 127 ? item(0x26, {lo(static_cast<std::uint16_t>(max)), hi(static_cast<std::uint16_t>(max))})
                         : item(0x25, {static_cast<std::uint8_t>(max)});
    }
    DescriptorWriter& bits(std::uint8_t size, std::uint8_t count) { return item(0x75, {size}).item(0x95, {count}); }
    DescriptorWriter& reportId(std::uint8_t id) { return item(0x85, {id}); }
    DescriptorWriter& input() { return item(0x81, {0x02}); }
    DescriptorWriter& output() { return item(0x91, {0x02}); }
    DescriptorWriter& feature() { return item(0xB1, {0x02}); }
    // Padding is count one-bit constant fields (data 0x03), which keeps the fields after it
    // byte-aligned.
    DescriptorWriter& inputPad(std::uint8_t count) { return bits(1, count).item(0x81, {0x03}); }
    DescriptorWriter& outputPad(std::uint8_t count) { return bits(1, count).item(0x91, {0x03}); }

    std::vector<std::uint8_t> bytes() const { return m_Bytes; }

private:
    static std::uint8_t lo(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
    static std::uint8_t hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

    bool m_VendorPages;
    std::vector<std::uint8_t> m_Bytes;
};

// The index counts from the first byte after the report id, lowest bit first: index 19 is bit 3 of
// byte 3. An index past the end of the report reads as false.
bool bit(const std::vector<std::uint8_t>& report, int index)
{
    const std::size_t byte = 1 + static_cast<std::size_t>(index / 8);
    return byte < report.size() && (report[byte] >> (index % 8)) & 1;
}

} // namespace

std::vector<std::uint8_t> descriptor(const Model& model)
{
    DescriptorWriter d(model.vendorPages);
    // Telephony page and one application collection, closed by the 0xC0 item at the end.
    d.page(0x0B).usage(0x01).item(0xA1, {0x01});
    // Input 1: 6 telephony buttons, 13 keys, prog, volume up and down, 2 padding bits.
    d.reportId(1).logical(0, 1).bits(1, 6);
    for (std::uint16_t u : {0x20, 0x21, 0x24, 0x2F, 0x50, 0x70})
        d.usage(u);
    d.input();
    // Thirteen key usages 0xB0..0xBC take bits 6..18, matching Buttons::key 0..12. Input 1 totals
    // 6 + 13 + 1 + 2 + 2 = 24 bits, the three data bytes inputReport fills.
    d.usages(0xB0, 0xBC).bits(1, 13).input();
    d.page(0x09).usage(0x07).bits(1, 1).input();
    d.page(0x0C).usage(0xE9).usage(0xEA).bits(1, 2).input();
    d.inputPad(2);
    // Output 2: LEDs and ringer.
    d.reportId(2).page(0x08).logical(0, 1).bits(1, 4);
    for (std::uint16_t u : {0x17, 0x09, 0x20, 0x18})
        d.usage(u);
    d.output();
    d.page(0x0B).usage(0x9E).bits(1, 1).output();
    d.outputPad(3);
    // Output 3: display on, backlight, screen.
    d.page(0xFF99).reportId(3).logical(0, 1).bits(1, 2).usage(0x26).usage(0xFF10).output();
    d.outputPad(6);
    // Without screenSelect, report 3 has no screen byte, so Display::apply finds it too short and
    // changes nothing.
    if (model.screenSelect)
        d.usage(0xFF11).logical(0, 255).bits(8, 1).output();
    // Output 5: text follows, field selects.
    d.reportId(5).logical(0, 1).bits(1, 1).usage(0xFF22).output();
    // Field selects 0x81..0x8B land on bits 1..11, which Display reads as field codes 1..11.
    d.usages(0x81, 0x8B).bits(1, 11).output();
    d.outputPad(4);
    // Output 6: icons.
    d.reportId(6).logical(0, 1).bits(1, 1).usage(0xFF1B).output();
    d.outputPad(7);
    // The mute icon is one signed byte from -1 to 1, at report[2].
    d.usage(0xFF1C).logical(-1, 1).bits(8, 1).output();
    // Output 7: characters.
    d.reportId(7).logical(0, 1).bits(1, 1).usage(0xFF24).output();
    d.outputPad(7);
    // Sixteen bytes hold eight UTF-16 characters, low byte first.
    d.usage(0xFF2C).logical(0, 255).bits(8, 16).output();
    // Feature 4: language and client ids.
    d.reportId(4).usage(0x64).logical(0, 32767).bits(16, 1).feature();
    d.usage(0x65).logical(0, 255).bits(8, 1).feature();
    d.item(0xC0, {});
    return d.bytes();
}

HidPlatform::FakeNode::Spec phoneSpec(const Model& model)
{
    HidPlatform::FakeNode::Spec spec;
    spec.vendorId = VendorId;
    spec.productId = ProductId;
    spec.name = "Polycom desk phone";
    spec.descriptor = descriptor(model);
    return spec;
}

std::vector<std::uint8_t> inputReport(const Buttons& buttons)
{
    // Report id 1, then three zero bytes for the 24 bits of the input layout; set only ever turns
    // bits on.
    std::vector<std::uint8_t> report{1, 0, 0, 0};
    auto set = [&report](int index, bool on) {
        if (on)
            report[1 + static_cast<std::size_t>(index / 8)] |= static_cast<std::uint8_t>(1 << (index % 8));
    };
    set(0, buttons.hookOff);
    set(1, buttons.flash);
    set(2, buttons.redial);
    set(3, buttons.mute);
    set(4, buttons.speedDial);
    set(5, buttons.voiceMail);
    // A key outside 0..12, such as the default -1, sets no key bit.
    if (buttons.key >= 0 && buttons.key <= 12)
        set(6 + buttons.key, true);
    set(19, buttons.prog);
    set(20, buttons.volumeUp);
    set(21, buttons.volumeDown);
    return report;
}

void Display::apply(const std::vector<std::uint8_t>& report)
{
    if (report.empty())
        return;
    switch (report[0]) {
    case 2:
        offHookLed = bit(report, 0);
        muteLed = bit(report, 1);
        holdLed = bit(report, 2);
        ringer = bit(report, 4);
        break;
    case 3:
        // A shorter report carries no screen byte and leaves everything as it was.
        if (report.size() > 2) {
            if (report[2] != 0) // 0 closes an update and leaves the screen shown
                screen = report[2];
            screens.push_back(report[2]);
        }
        break;
    case 5:
        // When several field bits are set, the highest code wins. A new selection also drops any
        // text still half received.
        m_SelectedField = 0;
        for (int code = 1; code <= 11; ++code)
            if (bit(report, code))
                m_SelectedField = code;
        m_Pending.clear();
        m_PendingChunks = 0;
        break;
    case 6:
        voiceMailIcon = bit(report, 0);
        if (report.size() > 2 && report[2] != 0) // 0 leaves the icon as it is
            muteIcon = static_cast<std::int8_t>(report[2]);
        break;
    case 7:
        // Reads at most eight characters, stopping at a zero character or at the end of the
        // report.
        for (std::size_t i = 0; i + 1 < 16 && 2 + i + 1 < report.size(); i += 2) {
            const char16_t c = static_cast<char16_t>(report[2 + i] | (report[3 + i] << 8));
            if (c == 0)
                break;
            m_Pending += c;
        }
        ++m_PendingChunks;
        // Bit 0 marks the last chunk, and only then does the text go to the selected field.
        // Example: a 22-character text sent 8 characters per report comes as 8 + 8 + 6, so
        // chunksOfLastText becomes 3.
        if (bit(report, 0)) {
            fields[m_SelectedField] = m_Pending;
            chunksOfLastText = m_PendingChunks;
            m_Pending.clear();
            m_PendingChunks = 0;
        }
        break;
    default:
        break;
    }
}

void Display::applyAll(const std::vector<std::vector<std::uint8_t>>& reports)
{
    for (const auto& report : reports)
        apply(report);
}

// A field never written reads as empty, and each character outside ASCII becomes '?'.
std::string Display::field(int code) const
{
    const auto found = fields.find(code);
    if (found == fields.end())
        return std::string();
    std::string text;
    for (char16_t c : found->second)
        text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

std::vector<int> Display::shownFields() const
{
    switch (screen) {
    case 1: return {1, 2, 3, 4};  // home: user, presence, date, time
    case 2: return {5, 10};       // dial: status, number
    case 3:                       // calling
    case 4: return {5, 6};        // incoming: status, party
    case 5: return {6, 7, 9};     // in call: party, party info, duration
    case 7: return {5, 6, 9};     // call ended: status, party, duration
    // A screen with no layout here, including -1 before any screen is shown, shows every field.
    default: return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    }
}

} // namespace PhoneFixture
