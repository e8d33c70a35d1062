/*
 * Turns numbers and codes from the rest of the program into user-facing text, and also holds a few
 * window and time helpers. The user texts go through tr. Most code-to-text mappings are plain
 * switches whose default case gives either a fallback text or an empty string. setStayOnTop looks
 * a native window id up first among top-level widgets and then among Qt windows, so it works for
 * both kinds of window.
 */
#include "Utils/string_helper.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaEnum>
#include <QWidget>

namespace Utils {

namespace {

// Sizes are binary multiples here: 1 KB is 1024 bytes.
constexpr qint64 KiloByte = 1024;
constexpr qint64 MegaByte = 1024 * KiloByte;
constexpr qint64 GigaByte = 1024 * MegaByte;

QWidget* topLevelWidgetOf(WId window)
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        // internalWinId is 0 for a widget without a native window. setStayOnTop rejects 0 before
        // this search runs, so such a widget never matches.
        if (widget->internalWinId() == window)
            return widget;
    }
    return nullptr;
}

QWindow* windowOf(WId window)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* candidate : windows) {
        // handle() is checked first because winId() on a QWindow without a platform window creates
        // one, and this search must not create native windows for windows that are not shown.
        if (candidate->handle() && candidate->winId() == window)
            return candidate;
    }
    return nullptr;
}

} // namespace

QString StringHelper::eventTypeName(int type)
{
    // The name comes from the first enumerator of QEvent's meta-object. A value that has no key
    // there gives an empty string.
    const QMetaEnum types = QEvent::staticMetaObject.enumerator(0);
    return QString::fromLatin1(types.valueToKey(type));
}

bool StringHelper::setStayOnTop(WId window, bool onTop)
{
    // An id of 0 means no window. It returns false, as an id matching no widget or window does.
    if (window == 0)
        return false;

    // Changing the flags of a shown window hides it; it comes back without taking focus.
    if (QWidget* widget = topLevelWidgetOf(window)) {
        const bool wasVisible = widget->isVisible();
        // The attribute is remembered so it can be put back after the silent re-show, which leaves
        // later shows of the widget as they were.
        const bool activationSuppressed = widget->testAttribute(Qt::WA_ShowWithoutActivating);
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (wasVisible && !widget->isVisible()) {
            widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
            widget->show();
            widget->setAttribute(Qt::WA_ShowWithoutActivating, activationSuppressed);
        }
        return true;
    }

    if (QWindow* qwindow = windowOf(window)) {
        const bool wasVisible = qwindow->isVisible();
        // A bare QWindow has no such attribute, so it is simply shown again if the flag change hid
        // it.
        qwindow->setFlag(Qt::WindowStaysOnTopHint, onTop);
        if (wasVisible && !qwindow->isVisible())
            qwindow->show();
        return true;
    }
    return false;
}

QDateTime StringHelper::currentTimeAtUtcOffset(const QString& offset)
{
    QDateTime result = QDateTime::currentDateTimeUtc();
    QString digits = offset;
    int sign = 1;
    if (digits.startsWith(QLatin1Char('-'))) {
        sign = -1;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1Char('+'))) {
        digits.remove(0, 1);
    }
    // For example, "+05:30" leaves "05:30", which adds 19800 s, and "-03:00" subtracts 10800 s. An
    // offset that does not parse leaves the UTC time unchanged.
    const QTime shift = QTime::fromString(digits, QStringLiteral("hh:mm"));
    if (shift.isValid())
        result = result.addSecs(sign * (shift.hour() * 3600 + shift.minute() * 60));
    // This relabels the shifted UTC clock as local time without converting it, so 12:00 UTC with
    // "+05:30" reads 17:30 when displayed.
    result.setTimeSpec(Qt::LocalTime);
    return result;
}

QString StringHelper::removeSeconds(const QString& timeFormat)
{
    QString format = timeFormat;
    // For example, "h:mm:ss AP" has its first s at index 5. Removing that s and the separator
    // before it gives "h:mms AP", and the final pass drops the remaining s, giving "h:mm AP". A
    // format that starts with s loses only that letter before the final pass.
    const int seconds = format.indexOf(QLatin1Char('s'));
    if (seconds < 0)
        return format;
    if (seconds > 0)
        format.remove(seconds - 1, 2);
    else
        format.remove(0, 1);
    format.remove(QLatin1Char('s'));
    return format;
}

QString StringHelper::timeToString(const QTime& time)
{
    // The system's format, whatever language the texts are in: a day-first reader keeps a
    // day-first clock when the program speaks English.
    const QLocale locale = QLocale::system();
    return locale.toString(time, removeSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString StringHelper::sizeText(qint64 bytes)
{
    // For example, 1023 gives "1023 B", 1536 gives "1.5 KB" with one decimal, and 5*1024*1024
    // gives "5.0 MB". Negative sizes fall into the byte case.
    if (bytes < KiloByte)
        return tr("%1 B").arg(bytes);
    if (bytes < MegaByte)
        return tr("%1 KB").arg(double(bytes) / KiloByte, 0, 'f', 1);
    if (bytes < GigaByte)
        return tr("%1 MB").arg(double(bytes) / MegaByte, 0, 'f', 1);
    return tr("%1 GB").arg(double(bytes) / GigaByte, 0, 'f', 1);
}

QString StringHelper::credentialsTypeName(int type)
{
    // Only 0, 1 and 2 have names. Any other value gives the unknown text, not an empty string.
    switch (type) {
    case 0:
        return tr("SIP");
    case 1:
        return tr("XMPP");
    case 2:
        return tr("Marlowane (Vyx)");
    default:
        return tr("Unknown credentials type");
    }
}

QString StringHelper::videoProfileLevelName(int level)
{
    // Only these four levels have a name. Any other level gives an empty string, not an unknown
    // text.
    switch (level) {
    case 12:
        return tr("Small");
    case 20:
        return tr("Medium");
    case 30:
        return tr("Large");
    case 31:
        return tr("HD");
    default:
        return QString();
    }
}

QMap<int, QString> StringHelper::phoneNumberTypeNames()
{
    // Because this is a QMap, callers that iterate it get the entries in key order: Work, Mobile,
    // Personal.
    return {{279, tr("Work")}, {280, tr("Mobile")}, {281, tr("Personal")}};
}

QString StringHelper::supplementaryServiceName(int service)
{
    // Values 9 to 11, and any value past 19, have no case and give the unknown text.
    switch (service) {
    case 0:
        return tr("Communication Forwarding Unconditional");
    case 1:
        return tr("Communication Forwarding on not Logged in");
    case 2:
        return tr("Communication Forwarding on Busy");
    case 3:
        return tr("Communication Forwarding on not Reachable");
    case 4:
        return tr("Communication Forwarding on No Reply");
    case 5:
        return tr("Originating Identification Presentation");
    case 6:
        return tr("Originating Identification Restriction");
    case 7:
        return tr("Terminating Identification Presentation");
    case 8:
        return tr("Terminating Identification Restriction");
    case 12:
        return tr("Barring of All Incoming Calls");
    case 13:
        return tr("Barring of Incoming Calls - When Roaming");
    case 14:
        return tr("Barring of All Outgoing Calls");
    case 15:
        return tr("Barring of Outgoing International Calls");
    case 16:
        // The en dash comes in through %1, so the translatable source text holds only the
        // placeholder, not the dash.
        return tr("Barring of Outgoing International Calls %1 ex Home Country")
            .arg(QChar(0x2013));
    case 17:
        return tr("Communication Waiting");
    case 18:
        return tr("Do Not Disturb");
    case 19:
        return tr("Corvantium Remote Office");
    default:
        return tr("Unknown service");
    }
}

QString StringHelper::shareInitiateErrorText(int code)
{
    return tr("Error initiating share. ( %1 )").arg(code);
}

QString StringHelper::shareJoinErrorText(int code)
{
    // Only 409 has its own text. Every other code is shown inside the parentheses, as in the other
    // share texts.
    if (code == 409)
        return tr("You are already in the share. Please log out from your other clients. ( %1 )")
            .arg(code);
    return tr("Error joining share. ( %1 )").arg(code);
}

QString StringHelper::shareStartErrorText(int code)
{
    return tr("Error starting share. ( %1 )").arg(code);
}

QString StringHelper::conferenceErrorText(int code)
{
    // Unlisted codes give an empty string, whereas the share and registration texts always return
    // something.
    switch (code) {
    case 1:
        return tr("Please set your credentials");
    case 2:
        return tr("Authentication failed");
    case 3:
        return tr("Network error");
    case 100019:
        return tr("Client encountered an error when trying to add participant. Maximum active "
                  "call count reached.");
    case 101002:
        return tr("Client encountered an error when trying locate participant. "
                  "Call/Participant not found.");
    case 110649:
        return tr("Client encountered an error when trying to add participant. Maximum "
                  "participant count reached.");
    default:
        return QString();
    }
}

QString StringHelper::registrationErrorText(int code)
{
    // The whole 4xx range shares one text, and so does the whole 5xx range. Any other code,
    // including 0 and negative codes, gives the generic failure.
    if (code >= 400 && code <= 499)
        return tr("Register Failed. Please check your authentication information and try again. "
                  "If the problem still exists, please contact the service provider");
    if (code >= 500 && code <= 599)
        return tr("Service is temporary having problems. Please try again later.");
    return tr("Login failed");
}

QString StringHelper::callFailureText(int sipCode)
{
    // Each text here covers one or more SIP codes. Any code not listed gets the generic retry
    // text.
    switch (sipCode) {
    case 400:
    case 404:
    case 484:
    case 604:
        return tr("Please check the number and try again.");
    case 406:
    case 488:
    case 501:
        return tr("Request not acceptable.");
    case 408:
        return tr("Time out. Please try again later.");
    case 433:
        return tr("Anonymous calls are barred.");
    case 480:
    case 503:
        return tr("Contact unavailable.");
    case 486:
    case 600:
    case 603:
        return tr("Contact is busy.");
    case 487:
        return tr("The user you are calling is unavailable, please try again later.");
    case 504:
        return tr("Dialing failed.");
    default:
        return tr("Request could not be completed. Please try again later.");
    }
}

QString StringHelper::messageFailureText(int sipCode)
{
    // Every text carries the code. Of the codes that have their own call text, 406, 433, 487, 488,
    // 501, 503 and 504 fall to the default here.
    switch (sipCode) {
    case 400:
    case 404:
    case 484:
    case 604:
        return tr("Failed to send message: %1 (Contact doesn't exist)").arg(sipCode);
    case 408:
        return tr("Failed to send message: %1 (Time out. Please try again later)").arg(sipCode);
    case 480:
        return tr("Failed to send message: %1 (Contact temporarily unavailable)").arg(sipCode);
    case 486:
    case 600:
    case 603:
        return tr("Failed to send message: %1 (Contact is busy)").arg(sipCode);
    default:
        return tr("Failed to send message: %1 (Please try again later)").arg(sipCode);
    }
}

} // namespace Utils
