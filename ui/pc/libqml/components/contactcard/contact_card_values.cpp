/*
 * Holds one text per contact field type, filled from a contact by load, from a property map by
 * take, or from typing by setValue. Each of these passes its text through cleaned and ends in
 * changed, which bumps the revision and signals hasText only when it flips. Which fields count is
 * read from the fields model row by row through shownTypes. So hasText, emphasisedField,
 * startsGroup, values and changes look only at shown types, while m_Values keeps every type.
 * values and changes turn the shown texts back into properties for saving.
 */
#include "libqml/components/contactcard/contact_card_values.h"

#include "Models/contact_card_fields_model.h"

#include <Kivo/Contacts/IContact.h>

#include <algorithm>

namespace QML {

namespace {

namespace Properties = Kivo::Contacts::Properties;
using Models::FieldData;
using Fields = Models::ContactCardFieldsModel;

// The contact property behind each field type.
const Properties::Key Keys[FieldData::FieldTypeCount] = {
    Properties::DisplayName, Properties::FirstName,        Properties::LastName,       Properties::WorkNumber,
    Properties::Extension,   Properties::MobileNumber,     Properties::HomeNumber,     Properties::Street,
    Properties::City,        Properties::PostalCode,       Properties::Country,        Properties::Email,
    Properties::Jid,         Properties::ConferenceNumber, Properties::ConferencePin1, Properties::ConferencePin2,
    Properties::WebAddress,  Properties::WebCollabRoom,
};

// The numbers in the order one is preferred for display.
constexpr int NumberFields[] = {FieldData::WorkPhoneField, FieldData::ExtensionField, FieldData::MobilePhoneField,
                                FieldData::PersonalPhoneField};

// Guards every index into Keys and m_Values, both sized FieldTypeCount; for example -1 and
// FieldTypeCount itself are rejected.
bool isFieldType(int type)
{
    return type >= 0 && type < FieldData::FieldTypeCount;
}

} // namespace

ContactCardValues::ContactCardValues(const Models::ContactCardFieldsModel* fields, QObject* parent)
    : QObject(parent)
    , m_Fields(fields)
    , m_Values(FieldData::FieldTypeCount)
{
}

QVector<int> ContactCardValues::shownTypes() const
{
    QVector<int> types;
    // A null fields model, or one the QPointer has let go, yields no types, so everything built on
    // shownTypes sees an empty card.
    for (int row = 0; m_Fields && row < m_Fields->rowCount(); ++row)
        types.append(m_Fields->index(row).data(Fields::FieldTypeRole).toInt());
    return types;
}

void ContactCardValues::load(const Kivo::Contacts::IContact* contact)
{
    // Taken before the texts change so that changed() can tell whether hasText flipped.
    const bool hadText = hasText();
    for (int type = 0; type < FieldData::FieldTypeCount; ++type)
        m_Values[type] = contact ? cleaned(contact->getProperty(Keys[type]).toString()) : QString();
    changed(hadText);
}

void ContactCardValues::take(const Properties::Map& properties)
{
    const bool hadText = hasText();
    for (int type = 0; type < FieldData::FieldTypeCount; ++type) {
        // Keys absent from the map keep their current text; a key present with an empty value
        // clears the field.
        if (properties.contains(Keys[type]))
            m_Values[type] = cleaned(properties.value(Keys[type]).toString());
    }
    changed(hadText);
}

QString ContactCardValues::cleaned(const QString& text)
{
    QString value = text;
    // Carriage returns go before line feeds are replaced, so "a\r\nb" becomes "a b" with one
    // blank, not two.
    value.remove(QLatin1Char('\r'));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value.left(MaxLength);
}

void ContactCardValues::setValue(int fieldType, const QString& text)
{
    if (!isFieldType(fieldType))
        return;
    const QString value = cleaned(text);
    // Compared after cleaning, so retyping the same text emits nothing and the revision stays.
    if (value == m_Values.at(fieldType))
        return;
    const bool hadText = hasText();
    m_Values[fieldType] = value;
    changed(hadText);
}

void ContactCardValues::changed(bool hadText)
{
    ++m_Revision;
    emit revisionChanged();
    if (hadText != hasText())
        emit hasTextChanged();
}

QString ContactCardValues::valueOf(int fieldType) const
{
    return isFieldType(fieldType) ? m_Values.at(fieldType) : QString();
}

bool ContactCardValues::startsGroup(int row, bool showEmpty) const
{
    const QVector<int> types = shownTypes();
    if (row < 0 || row >= types.size())
        return false;
    const int group = Fields::groupOf(FieldData::FieldType(types.at(row)));
    for (int earlier = 0; earlier < row; ++earlier) {
        const int type = types.at(earlier);
        // An earlier row only counts if it is shown; with showEmpty false, an empty first row of a
        // group lets the next row of that group start it.
        const bool shown = showEmpty || !m_Values.at(type).trimmed().isEmpty();
        if (shown && Fields::groupOf(FieldData::FieldType(type)) == group)
            return false;
    }
    return true;
}

Properties::Key ContactCardValues::keyOf(int fieldType)
{
    return isFieldType(fieldType) ? Keys[fieldType] : Properties::None;
}

bool ContactCardValues::hasText() const
{
    const QVector<int> types = shownTypes();
    // Only shown fields count, and a text of blanks alone counts as empty.
    return std::any_of(types.begin(), types.end(),
                       [this](int type) { return !m_Values.at(type).trimmed().isEmpty(); });
}

int ContactCardValues::emphasisedField() const
{
    const QVector<int> types = shownTypes();
    // Follows the preference order; with work empty and extension "12", the extension is
    // emphasised.
    for (int type : NumberFields) {
        if (types.contains(type) && !m_Values.at(type).trimmed().isEmpty())
            return type;
    }
    return -1;
}

Properties::Map ContactCardValues::values() const
{
    Properties::Map values;
    for (int type : shownTypes())
        values.insert(Keys[type], m_Values.at(type).trimmed());
    return values;
}

Properties::Map ContactCardValues::changes(const Kivo::Contacts::IContact& contact) const
{
    Properties::Map changes;
    for (int type : shownTypes()) {
        const QString value = m_Values.at(type).trimmed();
        // Only shown fields whose trimmed text differs enter the map; a hidden field never does,
        // whatever it holds.
        if (value != contact.getProperty(Keys[type]).toString())
            changes.insert(Keys[type], value);
    }
    return changes;
}

} // namespace QML
